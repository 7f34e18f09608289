# Splices generated text into a file between two marker lines; sourced by the scripts that
# regenerate parts of README.md and docs/.
# shellcheck shell=bash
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
