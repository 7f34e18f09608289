#!/usr/bin/env bash
# The test suite's own time: the plain build's whole ctest run warm (its builds made, its cost
# data from an earlier run), GIRI_SUITE times, and with SUITE_FRESCA=1 also ./test.sh on a fresh
# clone of HEAD. Rewrites the "suite" section of docs/BENCHMARKS.md with the medians and the
# machine's load, the figures that say where a change to the tests moved the suite's time.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/sezioni.sh
source scripts/sezioni.sh
GIRI_SUITE=${GIRI_SUITE:-3}
jobs=$(nproc)

mediana() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
secondi() { local inizio=$SECONDS; "$@" >/dev/null 2>&1; echo $((SECONDS - inizio)); }

fresca=""
if [ "${SUITE_FRESCA:-0}" = 1 ]; then
  clone=$(mktemp -d)
  trap 'rm -rf "$clone"' EXIT
  git clone --quiet . "$clone/percettroni"
  fresca=$(secondi "$clone/percettroni/test.sh")
fi

cmake --preset plain >/dev/null
cmake --build --preset plain --parallel "$jobs" >/dev/null
# A first run gives ctest its cost data and brings the tests' own builds up to date.
ctest --preset plain --parallel "$jobs" >/dev/null 2>&1 || true
carichi=()
tempi=()
for ((giro = 1; giro <= GIRI_SUITE; giro++)); do
  carichi+=("$(cut -d' ' -f1 /proc/loadavg)")
  tempi+=("$(secondi ctest --preset plain --parallel "$jobs")")
done
{
  echo
  echo "Run on $(date -u '+%Y-%m-%d %H:%M UTC'), $jobs cores ($(uname -m)), $(ctest --preset plain -N | sed -n 's/^Total Tests: //p') tests."
  echo
  echo "Warm plain ctest (--parallel $jobs), median of $GIRI_SUITE: $(printf '%s\n' "${tempi[@]}" | mediana) s (runs: ${tempi[*]} s; load at their starts: ${carichi[*]})."
  if [ -n "$fresca" ]; then echo "./test.sh on a fresh clone: $fresca s."; fi
} | tee /dev/stderr | sostituisci_sezione suite docs/BENCHMARKS.md
