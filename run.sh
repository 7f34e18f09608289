#!/usr/bin/env bash
# Installs what is missing, builds, and runs one program (default unit_trainer). With a gate,
# the program is built for that gate in a folder of its own, build-porta-GATE/, so build/ stays
# as shipped and going back and forth between gates rebuilds nothing already built. The gate is
# read in any case (xor is XOR).
# Usage: ./run.sh [unit_trainer|net_trainer|unit_classifier|net_classifier] [AND|OR|XOR|NAND|NOR|XNOR]
set -euo pipefail
cd "$(dirname "$0")"

uso() {
  echo "usage: ./run.sh [unit_trainer|net_trainer|unit_classifier|net_classifier] [AND|OR|XOR|NAND|NOR|XNOR]" >&2
  exit 2
}

[ $# -le 2 ] || uso
programma=${1:-unit_trainer}
case "$programma" in
  unit_trainer|net_trainer|unit_classifier|net_classifier) ;;
  *) uso ;;
esac
porta=${2:-}
porta=${porta^^}
build=build
impostazioni=()
if [ $# -eq 2 ]; then
  case "$porta" in
    AND|OR|XOR|NAND|NOR|XNOR) ;;
    *) uso ;;
  esac
  build=build-porta-$porta
  impostazioni=(-DPERCETTRONI_PORTA="$porta")
fi

source scripts/pacchetti.sh
scripts/dipendenze.sh "${PACCHETTI_BUILD[@]}"
cmake -S . -B "$build" "${impostazioni[@]}" >/dev/null
cmake --build "$build" --parallel --target "$programma" >/dev/null
exec "$build/bin/$programma"
