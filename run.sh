#!/usr/bin/env bash
# Installs what is missing, builds, and runs one program (default unit_trainer).
# Usage: ./run.sh [unit_trainer|net_trainer|unit_classifier|net_classifier]
set -euo pipefail
cd "$(dirname "$0")"
source scripts/pacchetti.sh

programma=${1:-unit_trainer}
case "$programma" in
  unit_trainer|net_trainer|unit_classifier|net_classifier) ;;
  *) echo "usage: ./run.sh [unit_trainer|net_trainer|unit_classifier|net_classifier]" >&2; exit 2 ;;
esac

scripts/dipendenze.sh "${PACCHETTI_BUILD[@]}"
cmake -S . -B build >/dev/null
cmake --build build --parallel --target "$programma" >/dev/null
exec "build/bin/$programma"
