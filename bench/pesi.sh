#!/usr/bin/env bash
# The weights reading (not a test): the time and peak memory of a classifier given weights files
# that no trainer writes (64 MiB of newlines, /dev/zero, a 60 MiB value) beside a real trace of
# some MB and the run without --weights; then the seeded probe bench/sonda_pesi.cpp, SONDA_CASI
# (default 3000) runs from seed SONDA_SEME (default 1) of faithful copies, faulty files, copies cut
# short (often inside a value) and random command lines, each checked for its status, its one clean
# line and its output. Writes its section of docs/BENCHMARKS.md.
set -euo pipefail
# shellcheck source=bench/comune.sh
source "$(dirname "$0")/comune.sh"
SONDA_SEME=${SONDA_SEME:-1}
SONDA_CASI=${SONDA_CASI:-3000}
costruisci unit_classifier net_classifier unit_trainer net_trainer bench_sonda_pesi
DATI=$(mktemp -d)
trap 'rm -rf "$DATI"' EXIT
BIN=$BUILD/bin
"$BIN/net_trainer" --gate XOR --no-window >"$DATI/xor.txt"
"$BIN/net_trainer" --gate OR --no-window >"$DATI/or.txt"
"$BIN/unit_trainer" --gate NAND --seed 2 --no-window >"$DATI/nand.txt"
head -c $((64 << 20)) /dev/zero | tr '\0' '\n' >"$DATI/a_capo.txt"
{ printf 'Percettrone:\n\t W1: 0.1, W2: 0.2, bias: '; head -c $((60 << 20)) /dev/zero | tr '\0' '7'; } >"$DATI/valore.txt"
head -c 1000000 "$DATI/xor.txt" >"$DATI/tronca.txt"

casi=(senza a_capo zero valore tronca xor)
for ((giro = 0; giro < GIRI; giro++)); do
  misura senza -- "$BIN/net_classifier" --seed 1 --no-window
  # The refusals end with status 2 and their line, which is not what is measured.
  misura a_capo --status 2 -- "$BIN/net_classifier" --seed 1 --no-window --weights "$DATI/a_capo.txt" 2>/dev/null
  misura zero --status 2 -- "$BIN/net_classifier" --seed 1 --no-window --weights /dev/zero 2>/dev/null
  misura valore --status 2 -- "$BIN/unit_classifier" --seed 1 --no-window --weights "$DATI/valore.txt" 2>/dev/null
  misura tronca --status 2 -- "$BIN/net_classifier" --seed 1 --no-window --weights "$DATI/tronca.txt" 2>/dev/null
  misura xor -- "$BIN/net_classifier" --seed 1 --no-window --weights "$DATI/xor.txt"
done
declare -A nome=(
  [senza]="net_classifier, no --weights (the floor)"
  [a_capo]="64 MiB of newlines: refused"
  [zero]="/dev/zero: refused after 64 MiB"
  [valore]="a 60 MiB value: refused"
  [tronca]="the same trace cut at 1 MB: refused as cut short"
  [xor]="net_trainer's XOR trace, $(($(stat -c %s "$DATI/xor.txt") / 1024)) KiB: read"
)
SECONDS=0
sonda=0
# SONDA_BIN names another build's programs, e.g. build-asan/bin for the sanitizers' build.
SONDA_BIN=${SONDA_BIN:-$BIN}
"$STRUMENTI/sonda_pesi" "$SONDA_SEME" "$SONDA_CASI" "$DATI" "$SONDA_BIN/unit_classifier" "$DATI/nand.txt" \
  "$SONDA_BIN/net_classifier" "$DATI/or.txt" >"$DATI/sonda" || sonda=$?
durata=$SECONDS
{
  echo
  macchina
  echo
  echo "| Weights given | wall (ms) | CPU (ms) | peak memory (MiB) |"
  echo "|---|---|---|---|"
  for c in "${casi[@]}"; do
    echo "| ${nome[$c]} | $(ms "$(med "$c" 1)") | $(ms "$(med "$c" 2)") | $(mb "$(med "$c" 3)") |"
  done
  echo
  echo "The probe, seed $SONDA_SEME, $SONDA_CASI runs of the programs in ${SONDA_BIN#"$RADICE"/} in $durata s (unit_classifier with unit_trainer's NAND output, net_classifier with net_trainer's OR output):"
  echo
  sed 's/^/- /' "$DATI/sonda"
} | tee /dev/stderr | sostituisci_sezione pesi "$RAPPORTO"
exit "$sonda"
