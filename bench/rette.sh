#!/usr/bin/env bash
# Times one decision line by where its ends lie (bench/rette.cpp) in a real window, and writes
# its section of docs/BENCHMARKS.md. GIRI_RETTE=N sets the rounds (default 201); each round
# times a batch of 20 calls of every case in turn.
set -euo pipefail
# shellcheck source=bench/comune.sh
source "$(dirname "$0")/comune.sh"
costruisci bench_rette
avvia_xvfb
GIRI_RETTE=${GIRI_RETTE:-201}
tabella=$("$STRUMENTI/rette" "$GIRI_RETTE")
{
  echo
  echo "Run on $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores ($(uname -m)), $GIRI_RETTE rounds of 20 calls of each line, interleaved; medians per call, and medians of the per-round ratios."
  echo
  echo "$tabella"
  echo
} | sostituisci_sezione rette "$RAPPORTO"
echo "$tabella"
