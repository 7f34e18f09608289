#!/usr/bin/env bash
# Stress run of the signals (not a test): RUNS (default 5,208) programs, each sent one SIGINT,
# SIGTERM, SIGHUP or SIGQUIT, half at a random moment of their first 100 ms (start-up, window
# creation, trace: unit_trainer on XOR, net_classifier, unit_trainer) and half at a random moment
# of their replay's first 1.5 s (unit_trainer, net_trainer on XOR), on six private X servers.
# Each must end with the signal sent (or, the one-unit XOR run, by itself with status 0), and
# leave no shared memory segment unmarked. Writes its section of docs/BENCHMARKS.md.
set -euo pipefail
# shellcheck source=bench/comune.sh
source "$(dirname "$0")/comune.sh"
GIRI_SEGNALI=${GIRI_SEGNALI:-5208}
costruisci bench_segnali unit_trainer net_classifier unit_trainer_porta_XOR net_trainer_porta_XOR
DATI=$(mktemp -d)
server=()
schermi=""
for k in 1 2 3 4 5 6; do
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 3>"$DATI/schermo$k" >/dev/null 2>&1 &
  server+=($!)
done
trap 'kill "${server[@]}" 2>/dev/null || true; rm -rf "$DATI"' EXIT
for k in 1 2 3 4 5 6; do
  until [ -s "$DATI/schermo$k" ]; do sleep 0.05; done
  schermi+=":$(cat "$DATI/schermo$k"),"
done
primi=$BUILD/test-bin/unit_trainer_porta_XOR,$BUILD/bin/net_classifier,$BUILD/bin/unit_trainer
replay=$BUILD/bin/unit_trainer,$BUILD/test-bin/net_trainer_porta_XOR
esito=0
nice "$STRUMENTI/segnali" "$GIRI_SEGNALI" 6 "${schermi%,}" "$primi" "$replay" >"$DATI/esiti" || esito=$?
{
  echo
  echo "Run on $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores ($(uname -m)), $GIRI_SEGNALI runs, one signal each."
  echo
  echo "| Moment: status seen | runs |"
  echo "|---|---|"
  grep -v '^sent ' "$DATI/esiti" | awk -F': ' '{ n = $NF; sub(/: [0-9]+$/, ""); print "| " $0 " | " n " |" }'
  echo
  awk '/^sent / { print "Signals sent: " $2 ". Crashes (any other status): " $4 ". Shared memory segments left unmarked: " $6 "." }' "$DATI/esiti"
} | tee /dev/stderr | sostituisci_sezione segnali "$RAPPORTO"
exit "$esito"
