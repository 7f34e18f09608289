#!/usr/bin/env bash
# The programs standing idle on a desktop, under each window manager: openbox, metacity and
# fluxbox, each on its own Xvfb, and weston's own on its Xwayland (weston running headless). The
# share of one CPU each of the four takes over SECONDI seconds at its final key wait, and each
# trainer's under --step while it stands paused on epoch 1, with the machine's load average read
# at each measure. Each program is ended with SIGTERM once measured: no window manager's focus
# rules then matter. Writes its section of docs/BENCHMARKS.md.
# GIRI_ATTESA=N rounds (default 5), SECONDI=S (default 5).
set -euo pipefail
# shellcheck source=bench/comune.sh
source "$(dirname "$0")/comune.sh"
GIRI_ATTESA=${GIRI_ATTESA:-5}
SECONDI=${SECONDI:-5}
programmi=(unit_trainer net_trainer unit_classifier net_classifier)
costruisci "${programmi[@]}" net_trainer_porta_XOR
"$RADICE/scripts/dipendenze.sh" "${PACCHETTI_BENCH[@]}"
DATI=$(mktemp -d)
GESTORE_PID=
PROGRAMMA_PID=
pulisci() { rm -rf "$DATI"; kill ${PROGRAMMA_PID:+"$PROGRAMMA_PID"} ${GESTORE_PID:+"$GESTORE_PID"} "${XVFB_PID:-}" 2>/dev/null || true; }
trap pulisci EXIT
# The fixed clock, so unit_trainer's replay (AND, seed 1) is always the same.
export PERCETTRONI_TEMPO=1
allenatori=("$BUILD/bin/unit_trainer" "$BUILD/test-bin/net_trainer_porta_XOR")
carico() { cut -d' ' -f1 /proc/loadavg; }

# avvia_xwayland: weston, headless, with its Xwayland, whose window manager is weston's own; the
# X display it listens on in DISPLAY, weston's pid in XVFB_PID (stopped as the Xvfb is).
avvia_xwayland() {
  local cartella=$DATI/weston
  mkdir -p "$cartella"
  chmod 700 "$cartella"
  XDG_RUNTIME_DIR=$cartella weston --backend=headless-backend.so --xwayland --socket=percettroni \
    --width=1024 --height=768 --idle-time=0 --log="$cartella/registro" >/dev/null 2>&1 &
  XVFB_PID=$!
  local fine=$((SECONDS + 30)) numero=""
  while [ -z "$numero" ] && ((SECONDS < fine)); do
    sleep 0.1
    numero=$(sed -n 's/.*xserver listening on display :\([0-9]*\).*/\1/p' "$cartella/registro" 2>/dev/null)
  done
  [ -n "$numero" ] || { echo "percettroni: weston started no Xwayland" >&2; return 1; }
  export DISPLAY=:$numero
}

# ferma: ends the program under measure.
ferma() {
  kill "$PROGRAMMA_PID" 2>/dev/null || true
  wait "$PROGRAMMA_PID" 2>/dev/null || true
  PROGRAMMA_PID=
}

# alla_fine PROGRAM FILE: the program's share at its final key wait, half a second into it.
alla_fine() {
  local segnale=$DATI/in_attesa
  rm -f "$segnale"
  PERCETTRONI_ATTESA=$segnale LD_PRELOAD="$ATTESA_SEGNALATA $TEMPO_FISSO" "$1" >/dev/null &
  PROGRAMMA_PID=$!
  local fine=$((SECONDS + 120))
  until [ -e "$segnale" ]; do
    ((SECONDS < fine)) || { echo "$1 never reached its key wait" >&2; return 1; }
    sleep 0.05
  done
  sleep 0.5
  quota "$PROGRAMMA_PID" >>"$2"
  ferma
}

# in_pausa TRAINER FILE: the trainer's share under --step, paused on epoch 1. The key goes to its
# window, given the focus first, whatever the window manager's own focus rules.
in_pausa() {
  LD_PRELOAD=$TEMPO_FISSO "$1" --step >/dev/null &
  PROGRAMMA_PID=$!
  attendi_titolo " - epoca 0/[0-9]* - in pausa"
  # The title comes before the window shows: a key sent meanwhile is lost, and sent again.
  local volte=0
  until [ -n "$(xdotool search --name " - epoca 1/[0-9]* - in pausa" 2>/dev/null)" ]; do
    if ((volte++ >= 50)); then
      # Counted, and left out of the figures, rather than the whole run lost.
      echo "$1 never moved to epoch 1" >&2
      echo "$1" >>"$DATI/mancate"
      ferma
      return 0
    fi
    xdotool search --onlyvisible --name " - epoca 0/" windowfocus --sync key Right 2>/dev/null || true
    sleep 0.2
  done
  sleep 0.5
  quota "$PROGRAMMA_PID" >>"$2"
  ferma
}

gestori=(openbox metacity fluxbox Xwayland)
for gestore in "${gestori[@]}"; do
  if [ "$gestore" = Xwayland ]; then
    avvia_xwayland
  else
    avvia_xvfb
    # After avvia_xvfb, whose own trap it replaces.
    trap pulisci EXIT
    avvia_gestore "$gestore"
  fi
  for giro in $(seq 1 "$GIRI_ATTESA"); do
    echo "$gestore: round $giro/$GIRI_ATTESA" >&2
    for p in "${programmi[@]}"; do
      carico >>"$DATI/carico_$gestore"
      alla_fine "$BUILD/bin/$p" "$DATI/attesa_${gestore}_$p"
    done
    for a in "${allenatori[@]}"; do
      carico >>"$DATI/carico_$gestore"
      in_pausa "$a" "$DATI/pausa_${gestore}_$(basename "$a")"
    done
  done
  kill ${GESTORE_PID:+"$GESTORE_PID"} "$XVFB_PID" 2>/dev/null || true
  wait ${GESTORE_PID:+"$GESTORE_PID"} "$XVFB_PID" 2>/dev/null || true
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
    nome=$gestore
    [ "$gestore" = Xwayland ] && nome="Xwayland (weston, headless)"
    echo "| $nome | $(mediana <"$DATI/carico_$gestore") ($(sort -g "$DATI/carico_$gestore" | head -n 1)–$(massimo <"$DATI/carico_$gestore")) | $(cella "attesa_${gestore}_unit_trainer") | $(cella "attesa_${gestore}_net_trainer") | $(cella "attesa_${gestore}_unit_classifier") | $(cella "attesa_${gestore}_net_classifier") | $(cella "pausa_${gestore}_unit_trainer") | $(cella "pausa_${gestore}_net_trainer_porta_XOR") |"
  done
  if [ -s "$DATI/mancate" ]; then
    echo
    echo "Paused runs left out, their key to epoch 1 never taken: $(wc -l <"$DATI/mancate")."
  fi
} | tee /dev/stderr | sostituisci_sezione inattivo "$RAPPORTO"
