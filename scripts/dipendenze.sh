#!/usr/bin/env bash
# Installs the Debian packages that are missing: as root with apt-get, else through sudo,
# else prints the exact command to run and fails. apt-get waits up to ten minutes for a package
# lock that another install holds, instead of failing at once.
# Usage: scripts/dipendenze.sh PACKAGE...
set -euo pipefail

mancanti=()
for pacchetto in "$@"; do
  stato=$(dpkg-query -W -f='${Status}' "$pacchetto" 2>/dev/null || true)
  if [ "$stato" != "install ok installed" ]; then
    mancanti+=("$pacchetto")
  fi
done
[ ${#mancanti[@]} -eq 0 ] && exit 0

echo "percettroni: installing ${mancanti[*]}" >&2
attesa=(-o DPkg::Lock::Timeout=600)
comando=(apt-get "${attesa[@]}" install -y --no-install-recommends "${mancanti[@]}")
export DEBIAN_FRONTEND=noninteractive
if [ "$(id -u)" -eq 0 ]; then
  apt-get "${attesa[@]}" update -q >&2
  "${comando[@]}" >&2
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo -n apt-get "${attesa[@]}" update -q >&2
  sudo -n env DEBIAN_FRONTEND=noninteractive "${comando[@]}" >&2
else
  echo "percettroni: these packages are missing; install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${mancanti[*]}" >&2
  exit 1
fi
