#!/usr/bin/env bash
# What --zoom 2 costs against zoom 1 (not a test): net_trainer's start-up (AND, its one frame, to
# the key wait) and its XOR replay of 2327 frames with no pause (--pause 0, so the frames alone
# are timed), each run on a fresh 1920x1200 X server, where the window at zoom 2 (1600x1200)
# fits; the CPU (user + system) of the program and of the server during the run are taken apart.
# Beside them, the XOR film with no window (--no-window --film), whose 1164 frames are scaled and
# written at the zoom. GIRI_ZOOM=N rounds (default 9), interleaved; medians. Writes its section of
# docs/BENCHMARKS.md.
set -euo pipefail
# shellcheck source=bench/comune.sh
source "$(dirname "$0")/comune.sh"
GIRI_ZOOM=${GIRI_ZOOM:-9}
costruisci net_trainer
DATI=$(mktemp -d)
trap 'rm -rf "$DATI"' EXIT
export PERCETTRONI_ATTESA_FINE=1
RETE=$BUILD/bin/net_trainer

# cpu_server PID: the server's CPU seconds so far (user + system).
cpu_server() { awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$1/stat"; }

# corsa NAME ARGS...: one run of net_trainer with ARGS on a fresh server, to its key wait;
# appends "wall cpu maxrss server_cpu" to $DATI/NAME.
corsa() {
  local nome=$1 numero server prima
  shift
  mkfifo "$DATI/numero"
  Xvfb -displayfd 3 -screen 0 1920x1200x24 -noreset -nolisten tcp 3>"$DATI/numero" >/dev/null 2>&1 &
  server=$!
  read -r -t 30 numero <"$DATI/numero"
  rm -f "$DATI/numero"
  prima=$(cpu_server "$server")
  echo "$(DISPLAY=:$numero "$STRUMENTI/misura" --preload "$ATTESA_SEGNALATA" -- "$RETE" "$@") $(awk -v a="$prima" \
    -v b="$(cpu_server "$server")" 'BEGIN { print b - a }')" >>"$DATI/$nome"
  kill "$server"
  wait "$server" 2>/dev/null || true
}

for giro in $(seq 1 "$GIRI_ZOOM"); do
  echo "round $giro/$GIRI_ZOOM" >&2
  for z in 1 2; do
    corsa avvio_$z --gate AND --pause 0 --zoom "$z"
    corsa replay_$z --gate XOR --pause 0 --zoom "$z"
    misura film_$z -- "$RETE" --gate XOR --no-window --film "$DATI/film.gif" --zoom "$z"
  done
done

# both NAME: the median of program and server CPU together, in ms.
both() { awk '{ print ($2 + $4) * 1000 }' "$DATI/$1" | mediana; }
r() { awk -v v="$1" 'BEGIN { printf "%.1f", v }'; }
{
  echo
  macchina | sed "s/$GIRI runs of each/$GIRI_ZOOM runs of each/"
  echo
  echo "| net_trainer, to the key wait | zoom | wall ms | program CPU ms | X server CPU ms | both, ms |"
  echo "|---|---|---|---|---|---|"
  for z in 1 2; do
    echo "| start-up (AND, one frame) | $z | $(ms "$(med avvio_$z 1)") | $(ms "$(med avvio_$z 2)") | $(ms "$(med avvio_$z 4)") | $(r "$(both avvio_$z)") |"
  done
  for z in 1 2; do
    echo "| XOR replay, 2327 frames, --pause 0 | $z | $(ms "$(med replay_$z 1)") | $(ms "$(med replay_$z 2)") | $(ms "$(med replay_$z 4)") | $(r "$(both replay_$z)") |"
  done
  echo
  echo "| net_trainer XOR --no-window --film (1164 frames) | zoom | wall ms | CPU ms | peak memory MiB |"
  echo "|---|---|---|---|---|"
  for z in 1 2; do
    echo "| film | $z | $(ms "$(med film_$z 1)") | $(ms "$(med film_$z 2)") | $(mb "$(med film_$z 3)") |"
  done
} | tee /dev/stderr | sostituisci_sezione zoom "$RAPPORTO"
