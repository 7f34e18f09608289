#!/usr/bin/env bash
# Times the frames of each view (bench/viste.cpp) drawn in memory with no display, for the XOR
# network's 2326 epochs and an exhausted run's 10000, and writes its section of
# docs/BENCHMARKS.md. GIRI=N sets the rounds (default 21).
set -euo pipefail
# shellcheck source=bench/comune.sh
source "$(dirname "$0")/comune.sh"
costruisci bench_viste
corta=$("$STRUMENTI/viste" 2326 "$GIRI")
lunga=$("$STRUMENTI/viste" 10000 "$(((GIRI + 4) / 5))")
{
  echo
  echo "Run on $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores ($(uname -m)); every frame of the replay drawn in turn, the views interleaved, $GIRI rounds for 2326 epochs and $(((GIRI + 4) / 5)) for 10000; medians."
  echo
  echo "$corta"
  echo
  echo "$lunga"
  echo
} | sostituisci_sezione viste "$RAPPORTO"
echo "$corta"
echo "$lunga"
