#!/usr/bin/env bash
# SIGKILL at random moments of the start (not a test): RUNS (default 1,000) programs
# (unit_trainer, net_classifier), each sent one SIGKILL at a random moment of its first SPAN ms
# (default 150: the start-up, the window's creation and its first frame), on four X servers; the
# servers and the programs all run in an IPC namespace of their own, so that every segment seen is
# the programs'. Counts the segments left behind, neither removed nor marked for removal. With
# PROGRAMMI_UCCISIONI=FOLDER the programs come from that folder instead of the build (to measure
# another version). Writes its section of docs/BENCHMARKS.md.
set -euo pipefail
# shellcheck source=bench/comune.sh
source "$(dirname "$0")/comune.sh"
GIRI_UCCISIONI=${GIRI_UCCISIONI:-1000}
ARCO_UCCISIONI=${ARCO_UCCISIONI:-150}
if [ "${1:-}" != --dentro ]; then
  costruisci bench_segnali unit_trainer net_classifier
  exec unshare --ipc "$0" --dentro
fi
PROGRAMMI=${PROGRAMMI_UCCISIONI:-$BUILD/bin}
DATI=$(mktemp -d)
server=()
schermi=""
for k in 1 2 3 4; do
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 3>"$DATI/schermo$k" >/dev/null 2>&1 &
  server+=($!)
done
trap 'kill "${server[@]}" 2>/dev/null || true; rm -rf "$DATI"' EXIT
for k in 1 2 3 4; do
  until [ -s "$DATI/schermo$k" ]; do sleep 0.05; done
  schermi+=":$(cat "$DATI/schermo$k"),"
done
esito=0
nice "$STRUMENTI/segnali" "$GIRI_UCCISIONI" 4 "${schermi%,}" "$PROGRAMMI/unit_trainer,$PROGRAMMI/net_classifier" - \
  KILL "$ARCO_UCCISIONI" >"$DATI/esiti" || esito=$?
{
  echo
  echo "Run on $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores ($(uname -m)), $GIRI_UCCISIONI runs, one SIGKILL each in the first $ARCO_UCCISIONI ms."
  echo
  awk '/^sent / { print "SIGKILLs sent: " $2 ". Other endings: " $4 ". Shared memory segments left behind: " $6 "." }' "$DATI/esiti"
} | tee /dev/stderr | sostituisci_sezione uccisioni "$RAPPORTO"
exit "$esito"
