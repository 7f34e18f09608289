#!/usr/bin/env bash
# The programs' key wait on a desktop (Xvfb with openbox), beside a bare Allegro program that
# calls readkey (bench/pavimento.cpp): the share of one CPU each takes over SECONDI seconds at
# its wait, and how long a key takes to end it; then how long a close request, sent as the
# window manager's close button sends it, takes to end each program at its wait and during a
# trainer's replay, and while a program's stdout is a full pipe that nobody reads. Writes its
# section of docs/BENCHMARKS.md.
# GIRI_ATTESA=N rounds of the CPU share (default 5), SECONDI=S (default 5), GIRI=N rounds of
# the keys and of the close requests (default 21).
set -euo pipefail
# shellcheck source=bench/comune.sh
source "$(dirname "$0")/comune.sh"
programmi=(unit_trainer net_trainer unit_classifier net_classifier)
costruisci "${programmi[@]}" net_trainer_porta_XOR unit_trainer_porta_XOR
DATI=$(mktemp -d)
avvia_xvfb
openbox --sm-disable >/dev/null 2>&1 &
OPENBOX_PID=$!
trap 'rm -rf "$DATI"; kill "$OPENBOX_PID" "${XVFB_PID:-}" 2>/dev/null || true' EXIT
"$STRUMENTI/attesa" pronto

GIRI_ATTESA=${GIRI_ATTESA:-5}
SECONDI=${SECONDI:-5}
# The wait marker, and the fixed clock so unit_trainer's replay (AND, seed 1) is always the same.
precarica="$ATTESA_SEGNALATA $TEMPO_FISSO"
export PERCETTRONI_TEMPO=1

for giro in $(seq 1 "$GIRI_ATTESA"); do
  echo "wait round $giro/$GIRI_ATTESA" >&2
  "$STRUMENTI/attesa" cpu "$SECONDI" "$precarica" -- "$STRUMENTI/pavimento" >>"$DATI/cpu_pavimento"
  for p in "${programmi[@]}"; do
    "$STRUMENTI/attesa" cpu "$SECONDI" "$precarica" -- "$BUILD/bin/$p" >>"$DATI/cpu_$p"
  done
done
for giro in $(seq 1 "$GIRI"); do
  echo "key and close round $giro/$GIRI" >&2
  "$STRUMENTI/attesa" tasto attesa "$precarica" -- "$STRUMENTI/pavimento" >>"$DATI/tasto_pavimento"
  for p in "${programmi[@]}"; do
    "$STRUMENTI/attesa" tasto attesa "$precarica" -- "$BUILD/bin/$p" >>"$DATI/tasto_$p"
    "$STRUMENTI/attesa" chiudi attesa "$precarica" -- "$BUILD/bin/$p" >>"$DATI/chiudi_$p"
  done
  "$STRUMENTI/attesa" chiudi replay "$precarica" -- "$BUILD/bin/unit_trainer" >>"$DATI/replay_unit"
  "$STRUMENTI/attesa" chiudi replay "$precarica" -- "$BUILD/test-bin/net_trainer_porta_XOR" >>"$DATI/replay_rete"
  "$STRUMENTI/attesa" chiudi bloccata "$precarica" -- "$BUILD/bin/net_classifier" >>"$DATI/bloccata_classificatore"
  "$STRUMENTI/attesa" chiudi bloccata "$precarica" -- "$BUILD/test-bin/unit_trainer_porta_XOR" >>"$DATI/bloccata_allenatore"
done

riga() {  # riga LABEL NAME
  local chiusura="—"
  [ -f "$DATI/chiudi_$2" ] && chiusura="$(ms "$(mediana <"$DATI/chiudi_$2")") / $(ms "$(massimo <"$DATI/chiudi_$2")")"
  echo "| $1 | $(percento "$(med "cpu_$2" 1)") | $(percento "$(colonna "cpu_$2" 1 | massimo)") | $(ms "$(med "tasto_$2" 1)") / $(ms "$(colonna "tasto_$2" 1 | massimo)") | $chiusura |"
}
aggiunta() { awk -v a="$(med "tasto_$1" 1)" -v b="$(med tasto_pavimento 1)" 'BEGIN { printf "%.1f", (a - b) * 1000 }'; }

{
  echo
  macchina | sed "s/$GIRI runs of each/$GIRI_ATTESA runs of each for the CPU share, $GIRI of each key and close/"
  echo
  echo "| Program at its key wait | CPU share over $SECONDI s, median | max | key to exit, ms (median / max) | close to exit, ms (median / max) |"
  echo "|---|---|---|---|---|"
  riga "bare Allegro program: start-up, then readkey" pavimento
  for p in "${programmi[@]}"; do riga "$p" "$p"; done
  echo
  aggiunte=()
  for p in "${programmi[@]}"; do aggiunte+=("$p $(aggiunta "$p") ms"); done
  echo "Key to exit beyond the bare readkey program's (medians): $(IFS=';'; echo "${aggiunte[*]}" | sed 's/;/, /g')."
  echo "Close to exit during a replay (median / max): unit_trainer, 100 ms frames, $(ms "$(mediana <"$DATI/replay_unit")") / $(ms "$(massimo <"$DATI/replay_unit")") ms; net_trainer XOR, 10 ms frames, $(ms "$(mediana <"$DATI/replay_rete")") / $(ms "$(massimo <"$DATI/replay_rete")") ms."
  echo "Close to exit with stdout a full pipe that nobody reads (median / max): net_classifier during its points, $(ms "$(mediana <"$DATI/bloccata_classificatore")") / $(ms "$(massimo <"$DATI/bloccata_classificatore")") ms; unit_trainer XOR during its trace, $(ms "$(mediana <"$DATI/bloccata_allenatore")") / $(ms "$(massimo <"$DATI/bloccata_allenatore")") ms."
  echo "Aims: at most 3 % of a CPU at the wait, at most 10 ms of added key latency, a close within 100 ms."
} | tee /dev/stderr | sostituisci_sezione scrivania "$RAPPORTO"
