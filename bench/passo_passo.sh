#!/usr/bin/env bash
# The trainers' --step replay on a desktop (Xvfb with openbox): the share of one CPU each takes
# over SECONDI seconds while it stands paused on a frame, waiting for a key, and then at the final
# wait after Enter, the wait it should match; and how long a key takes to show its frame.
# Writes its section of docs/BENCHMARKS.md.
# GIRI_ATTESA=N rounds of the CPU shares (default 5), SECONDI=S (default 5), GIRI=N rounds of the
# key latency (default 21).
set -euo pipefail
# shellcheck source=bench/comune.sh
source "$(dirname "$0")/comune.sh"
costruisci unit_trainer net_trainer_porta_XOR tempo_fisso
DATI=$(mktemp -d)
avvia_xvfb
openbox --sm-disable >/dev/null 2>&1 &
OPENBOX_PID=$!
PROGRAMMA_PID=
trap 'rm -rf "$DATI"; kill $PROGRAMMA_PID "$OPENBOX_PID" "${XVFB_PID:-}" 2>/dev/null || true' EXIT
"$STRUMENTI/attesa" pronto

GIRI_ATTESA=${GIRI_ATTESA:-5}
SECONDI=${SECONDI:-5}
# unit_trainer on AND with seed 1 (time() fixed), net_trainer on XOR: always the same replays.
export PERCETTRONI_TEMPO=1
precarica=$TEMPO_FISSO
allenatori=("$BUILD/bin/unit_trainer" "$BUILD/test-bin/net_trainer_porta_XOR")

avvia() {
  LD_PRELOAD=$precarica "$1" --step >/dev/null &
  PROGRAMMA_PID=$!
  attendi_titolo " - epoca 0/[0-9]* - in pausa"
}

# chiudi: the key that ends the final wait (the replay already left with Enter).
chiudi() {
  xdotool mousemove 400 300 key space
  wait "$PROGRAMMA_PID"
  PROGRAMMA_PID=
}

for giro in $(seq 1 "$GIRI_ATTESA"); do
  echo "wait round $giro/$GIRI_ATTESA" >&2
  for a in "${allenatori[@]}"; do
    nome=$(basename "$a")
    avvia "$a"
    # Off the start, so it stands where a teacher would have stopped.
    xdotool mousemove 400 300 key Right
    attendi_titolo " - epoca 1/[0-9]* - in pausa"
    quota "$PROGRAMMA_PID" >>"$DATI/pausa_$nome"
    xdotool mousemove 400 300 key Return
    attendi_titolo " - fine"
    quota "$PROGRAMMA_PID" >>"$DATI/attesa_$nome"
    chiudi
  done
done

# A key press to the title of its frame, GIRI times in a row: Right to epoch 1, Left back to 0.
for a in "${allenatori[@]}"; do
  nome=$(basename "$a")
  echo "key latency: $nome" >&2
  avvia "$a"
  for giro in $(seq 1 "$GIRI"); do
    tasto=Right epoca=1
    ((giro % 2)) || tasto=Left epoca=0
    t0=$(adesso)
    xdotool mousemove 400 300 key "$tasto"
    attendi_titolo " - epoca $epoca/[0-9]* - in pausa"
    awk -v t0="$t0" -v t1="$(adesso)" 'BEGIN { print t1 - t0 }' >>"$DATI/tasto_$nome"
  done
  xdotool mousemove 400 300 key Return
  attendi_titolo " - fine"
  chiudi
done
# The floor of that latency: xdotool's own start-up and one look at the titles.
for _ in $(seq 1 "$GIRI"); do
  t0=$(adesso)
  xdotool mousemove 400 300 key shift
  xdotool search --name "nessuna finestra ha questo nome" >/dev/null 2>&1 || true
  awk -v t0="$t0" -v t1="$(adesso)" 'BEGIN { print t1 - t0 }' >>"$DATI/tasto_pavimento"
done

riga() {  # riga LABEL NAME
  echo "| $1 | $(percento "$(mediana <"$DATI/pausa_$2")") | $(percento "$(massimo <"$DATI/pausa_$2")") | $(percento "$(mediana <"$DATI/attesa_$2")") | $(percento "$(massimo <"$DATI/attesa_$2")") | $(ms "$(mediana <"$DATI/tasto_$2")") / $(ms "$(massimo <"$DATI/tasto_$2")") |"
}

{
  echo
  macchina | sed "s/$GIRI runs of each/$GIRI_ATTESA runs of each for the CPU shares, $GIRI key presses/"
  echo
  echo "| Trainer under --step | CPU share paused, over $SECONDI s, median | max | at the final wait, median | max | key to its frame's title, ms (median / max) |"
  echo "|---|---|---|---|---|---|"
  riga "unit_trainer (AND, seed 1)" unit_trainer
  riga "net_trainer_porta_XOR (2,326 frames)" net_trainer_porta_XOR
  echo
  echo "Floor of the key latency (xdotool started, one key, one search of the titles): $(ms "$(mediana <"$DATI/tasto_pavimento")") ms median."
  echo "Aim: paused, no more CPU than the final wait (at most 3 % of a CPU)."
} | tee /dev/stderr | sostituisci_sezione passo_passo "$RAPPORTO"
