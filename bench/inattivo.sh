#!/usr/bin/env bash
# The programs standing idle on a desktop, under each window manager (openbox, metacity and
# fluxbox, each on its own Xvfb): the share of one CPU each of the four takes
# over SECONDI seconds at its final key wait (bench/attesa.cpp), and each trainer's under --step
# while it stands paused on a frame, with the machine's load average at each measure. Writes its
# section of docs/BENCHMARKS.md.
# GIRI_ATTESA=N rounds (default 5), SECONDI=S (default 5).
set -euo pipefail
# shellcheck source=bench/comune.sh
source "$(dirname "$0")/comune.sh"
GIRI_ATTESA=${GIRI_ATTESA:-5}
SECONDI=${SECONDI:-5}
programmi=(unit_trainer net_trainer unit_classifier net_classifier)
costruisci "${programmi[@]}" net_trainer_porta_XOR
DATI=$(mktemp -d)
GESTORE_PID=
PROGRAMMA_PID=
pulisci() { rm -rf "$DATI"; kill ${PROGRAMMA_PID:+"$PROGRAMMA_PID"} ${GESTORE_PID:+"$GESTORE_PID"} "${XVFB_PID:-}" 2>/dev/null || true; }
# The wait marker, and the fixed clock so unit_trainer's replay (AND, seed 1) is always the same.
precarica="$ATTESA_SEGNALATA $TEMPO_FISSO"
export PERCETTRONI_TEMPO=1
allenatori=("$BUILD/bin/unit_trainer" "$BUILD/test-bin/net_trainer_porta_XOR")
carico() { cut -d' ' -f1 /proc/loadavg; }

gestori=(openbox metacity fluxbox)
for gestore in "${gestori[@]}"; do
  avvia_xvfb
  # After avvia_xvfb, whose own trap it replaces.
  trap pulisci EXIT
  avvia_gestore "$gestore"
  for giro in $(seq 1 "$GIRI_ATTESA"); do
    echo "$gestore: round $giro/$GIRI_ATTESA" >&2
    for p in "${programmi[@]}"; do
      carico >>"$DATI/carico_$gestore"
      "$STRUMENTI/attesa" cpu "$SECONDI" "$precarica" -- "$BUILD/bin/$p" >>"$DATI/attesa_${gestore}_$p"
    done
    for a in "${allenatori[@]}"; do
      carico >>"$DATI/carico_$gestore"
      LD_PRELOAD=$TEMPO_FISSO "$a" --step >/dev/null &
      PROGRAMMA_PID=$!
      attendi_titolo " - epoca 0/[0-9]* - in pausa"
      # Off the start, where a teacher would have stopped.
      xdotool mousemove 400 300 key Right
      attendi_titolo " - epoca 1/[0-9]* - in pausa"
      quota "$PROGRAMMA_PID" >>"$DATI/pausa_${gestore}_$(basename "$a")"
      xdotool mousemove 400 300 key Return
      attendi_titolo " - fine"
      xdotool mousemove 400 300 key space
      wait "$PROGRAMMA_PID"
      PROGRAMMA_PID=
    done
  done
  kill "$GESTORE_PID" "$XVFB_PID" 2>/dev/null || true
  wait "$GESTORE_PID" "$XVFB_PID" 2>/dev/null || true
  GESTORE_PID=
done

cella() { echo "$(percento "$(mediana <"$DATI/$1")") ($(percento "$(massimo <"$DATI/$1")"))"; }
{
  echo
  echo "Run on $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores ($(uname -m), $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)), $GIRI_ATTESA runs of each, interleaved; medians (max) of the share of one CPU over $SECONDI s."
  echo
  echo "| Window manager | load (median, min–max) | unit_trainer at its wait | net_trainer | unit_classifier | net_classifier | unit_trainer --step, paused | net_trainer_porta_XOR --step, paused |"
  echo "|---|---|---|---|---|---|---|---|"
  for gestore in "${gestori[@]}"; do
    echo "| $gestore | $(mediana <"$DATI/carico_$gestore") ($(sort -g "$DATI/carico_$gestore" | head -n 1)–$(massimo <"$DATI/carico_$gestore")) | $(cella "attesa_${gestore}_unit_trainer") | $(cella "attesa_${gestore}_net_trainer") | $(cella "attesa_${gestore}_unit_classifier") | $(cella "attesa_${gestore}_net_classifier") | $(cella "pausa_${gestore}_unit_trainer") | $(cella "pausa_${gestore}_net_trainer_porta_XOR") |"
  done
} | tee /dev/stderr | sostituisci_sezione inattivo "$RAPPORTO"
