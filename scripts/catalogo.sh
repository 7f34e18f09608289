#!/usr/bin/env bash
# The message catalogues, kept in step with the sources. Every message the programs choose is
# marked in the code by traduci(), traduci_plurale() or da_tradurre() (the window's words by
# parola() and frase()), and in the menu
# entries' terminal script by tradotto; xgettext collects them
# into po/percettroni.pot, and msgmerge brings each language's po/LANG.po up to date with it: a
# new message comes in untranslated, a changed one fuzzy, for the translator to settle (./test.sh
# fails until every entry is translated and none is fuzzy). A new language is a new po/LANG.po
# (msginit -i po/percettroni.pot -l LANG), which the build then compiles and installs.
# Usage: scripts/catalogo.sh              updates po/percettroni.pot and every po/*.po
#        scripts/catalogo.sh --controlla  changes nothing; fails unless every message of the
#                                         sources has a translation in every po/*.po, none of
#                                         them fuzzy or untranslated, and no entry is left over
set -euo pipefail
cd "$(dirname "$0")/.."

# modello FILE: the template of the messages, made from the sources.
modello() {
  local intestazione=(--from-code=UTF-8 --add-location=file --package-name=percettroni
    --package-version="$(sed -n 's/^project(percettroni VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
    --msgid-bugs-address="maintainers@users.noreply.c-seed-3cb657df.example")
  find core report view process runner programs -name '*.cpp' -o -name '*.h' | LC_ALL=C sort |
    xgettext --files-from=- --output="$1" --language=C++ "${intestazione[@]}" \
      --keyword= --keyword=traduci --keyword=traduci_plurale:1,2 --keyword=da_tradurre \
      --keyword=parola:2 --keyword=frase:2 \
      --add-comments=TRANSLATORS:
  # The menu entries' terminal script speaks through its function tradotto, in the same catalogue.
  xgettext --join-existing --output="$1" --language=Shell "${intestazione[@]}" --keyword= --keyword=tradotto \
    pacchetto/scrivania/percettroni-terminal
}

if [ "${1:-}" = "--controlla" ]; then
  provvisorio=$(mktemp -d)
  trap 'rm -rf "$provvisorio"' EXIT
  modello "$provvisorio/percettroni.pot"
  esito=0
  for po in po/*.po; do
    # Format strings that disagree with their message, a broken header, bad plural forms.
    statistiche=$(msgfmt --check --statistics --output-file=/dev/null "$po" 2>&1) || {
      echo "$po: $statistiche" >&2
      esito=1
      continue
    }
    if [[ $statistiche == *fuzzy* || $statistiche == *untranslated* ]]; then
      echo "$po: $statistiche" >&2
      esito=1
    fi
    # Every message of the sources translated here, and nothing here that the sources lack.
    msgcmp "$po" "$provvisorio/percettroni.pot" || esito=1
    msgcmp --use-untranslated "$provvisorio/percettroni.pot" "$po" || esito=1
    echo "$po: $statistiche"
  done
  exit "$esito"
fi

modello po/percettroni.pot
for po in po/*.po; do
  msgmerge --quiet --update --backup=none --add-location=file "$po" po/percettroni.pot
  # A message gone from the sources goes from the catalogue too.
  msgattrib --no-obsolete --output-file="$po" "$po"
done
