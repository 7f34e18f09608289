#!/usr/bin/env bash
# A window destroyed while it is being made: GIRI_NASCITA (default 300) runs under each of
# openbox, metacity and fluxbox, the four programs in turn, each with another client destroying
# its window a random 0 to 6 ms after the X server made it (tests/precaricate/
# distruzione_alla_nascita.c). Each run must end with the program's own line and status 1; a run
# still going after 20 s is a hang. Counts each ending. PROGRAMMI=FOLDER runs the programs of
# another build (an earlier one, for a before-and-after count); the section of docs/BENCHMARKS.md
# is written only for this build's.
set -euo pipefail
# shellcheck source=bench/comune.sh
source "$(dirname "$0")/comune.sh"
GIRI_NASCITA=${GIRI_NASCITA:-300}
programmi=(unit_trainer net_trainer unit_classifier net_classifier)
costruisci "${programmi[@]}" distruzione_alla_nascita
CARTELLA=${PROGRAMMI:-$BUILD/bin}
DATI=$(mktemp -d)
avvia_xvfb
GESTORE_PID=
trap 'rm -rf "$DATI"; kill $GESTORE_PID "${XVFB_PID:-}" 2>/dev/null || true' EXIT

# esito FOLDER: how the run whose stdout, stderr and status are in FOLDER ended.
esito() {
  local stato errori
  stato=$(cat "$1/stato")
  errori=$(cat "$1/err")
  if [ "$stato" = 124 ] || [ "$stato" = 137 ]; then
    echo "hang (still running after 20 s)"
  elif [ "$stato" = 1 ] && [ "$errori" = "Finestra distrutta da un altro programma" ] &&
    { [ ! -s "$1/out" ] || [ "$(tail -c 1 "$1/out" | od -An -c | tr -d ' ')" = '\n' ]; }; then
    echo "its own line, status 1, whole lines"
  elif [[ $errori == "X Error of failed request"* ]]; then
    echo "Xlib's raw text ($(sed -n 's/^  Major opcode of failed request: *[0-9]* (\(.*\))$/\1/p' "$1/err" | head -n 1))"
  else
    echo "other: status $stato, $(head -n 1 "$1/err" | cut -c 1-60)"
  fi
}

for gestore in openbox metacity fluxbox; do
  avvia_gestore "$gestore"
  for giro in $(seq 1 "$GIRI_NASCITA"); do
    p=${programmi[$((giro % 4))]}
    corsa=$DATI/corsa
    mkdir -p "$corsa"
    stato=0
    PERCETTRONI_SEME=$giro timeout -s KILL 20 env LD_PRELOAD="$PRECARICATE/libdistruzione_alla_nascita.so" \
      "$CARTELLA/$p" >"$corsa/out" 2>"$corsa/err" </dev/null || stato=$?
    echo "$stato" >"$corsa/stato"
    echo "$gestore: $(esito "$corsa")" >>"$DATI/esiti"
  done
  kill "$GESTORE_PID" 2>/dev/null || true
  wait "$GESTORE_PID" 2>/dev/null || true
  GESTORE_PID=
done

{
  echo
  echo "Run on $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores ($(uname -m)), load $(cut -d' ' -f1 /proc/loadavg), $GIRI_NASCITA runs under each window manager, the window destroyed 0 to 6 ms after its creation."
  echo
  echo "| Window manager: ending | runs |"
  echo "|---|---|"
  sort "$DATI/esiti" | uniq -c | awk '{ n = $1; $1 = ""; sub(/^ /, ""); print "| " $0 " | " n " |" }'
} | tee /dev/stderr | if [ -z "${PROGRAMMI:-}" ]; then sostituisci_sezione nascita "$RAPPORTO"; else cat >/dev/null; fi
