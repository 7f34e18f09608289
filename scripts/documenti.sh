# What scripts/tabelle.sh and scripts/immagini.sh share: the build in build-docs, the preloaded
# helpers that fix a run's seed or stop it, and the markers that splice generated text into a file.
# shellcheck shell=bash
RADICE=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$RADICE/build-docs
DOCS=$RADICE/docs

source "$RADICE/scripts/pacchetti.sh"
source "$RADICE/scripts/xvfb.sh"
"$RADICE/scripts/dipendenze.sh" "${PACCHETTI_BUILD[@]}" "${PACCHETTI_TEST[@]}" "$@"

# The shim that fixes time(), hence the seed, to $PERCETTRONI_TEMPO.
SEME=$BUILD/tests/libtempo_fisso.so
# The shim that ends a trainer at its first replay pause, its report already written.
FERMA=$BUILD/strumenti/libferma_pausa.so

# costruisci TARGET...: the project's targets (tests on, for the test-only variants and the
# clock shim) and the stopping shim.
costruisci() {
  cmake -S "$RADICE" -B "$BUILD" -DPERCETTRONI_TESTS=ON >/dev/null
  cmake --build "$BUILD" --parallel 4 --target tempo_fisso "$@" >/dev/null
  mkdir -p "$BUILD/strumenti"
  g++ -std=c++20 -O2 -Wall -Wextra -Werror -shared -fPIC -o "$FERMA" "$RADICE/bench/ferma_pausa.cpp" -ldl
}

# sostituisci_sezione NAME FILE: puts standard input between the lines <!-- NAME --> and
# <!-- /NAME --> of FILE, appending the two markers when they are missing.
sostituisci_sezione() {
  local nome=$1 file=$2 nuovo
  nuovo=$(mktemp)
  cat >"$nuovo"
  [ -f "$file" ] || : >"$file"
  if ! grep -q "^<!-- $nome -->\$" "$file"; then
    printf '\n<!-- %s -->\n<!-- /%s -->\n' "$nome" "$nome" >>"$file"
  fi
  awk -v inizio="<!-- $nome -->" -v fine="<!-- /$nome -->" -v nuovo="$nuovo" '
    $0 == inizio { print; while ((getline riga < nuovo) > 0) print riga; salta = 1; next }
    $0 == fine { salta = 0 }
    !salta { print }' "$file" >"$file.tmp"
  mv "$file.tmp" "$file"
  rm -f "$nuovo"
}
