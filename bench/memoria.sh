#!/usr/bin/env bash
# What drawing without shared memory costs (not a test): a replay of FRAMES (default 1,000)
# frames with 10 ms pauses (bench/riproduzione.cpp, each frame shown whole), and the start-up
# alone (no frame), on an X server that shares memory with the program and on one in an IPC
# namespace of its own, which cannot: the program then sends each frame's pixels through the
# connection. Each run gets a fresh server; the CPU (user + system) of the program and of the
# server during the run are taken apart. GIRI_MEMORIA=N rounds (default 9), interleaved; medians.
# Writes its section of docs/BENCHMARKS.md.
set -euo pipefail
# shellcheck source=bench/comune.sh
source "$(dirname "$0")/comune.sh"
GIRI_MEMORIA=${GIRI_MEMORIA:-9}
FOTOGRAMMI=${FOTOGRAMMI:-1000}
costruisci bench_riproduzione
DATI=$(mktemp -d)
trap 'rm -rf "$DATI"' EXIT
export PERCETTRONI_ATTESA_FINE=1

# cpu_server PID: the server's CPU seconds so far (user + system).
cpu_server() { awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$1/stat"; }

# corsa NAME FRAMES [unshare --ipc]: one run on a fresh server; appends "wall cpu maxrss
# server_cpu" to $DATI/NAME.
corsa() {
  local nome=$1 fotogrammi=$2 numero server prima
  shift 2
  mkfifo "$DATI/numero"
  "$@" Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$DATI/numero" >/dev/null 2>&1 &
  server=$!
  read -r -t 30 numero <"$DATI/numero"
  rm -f "$DATI/numero"
  prima=$(cpu_server "$server")
  echo "$(DISPLAY=:$numero "$STRUMENTI/misura" --preload "$ATTESA_SEGNALATA" -- "$STRUMENTI/riproduzione" \
    "$fotogrammi" 10) $(awk -v a="$prima" -v b="$(cpu_server "$server")" 'BEGIN { print b - a }')" >>"$DATI/$nome"
  kill "$server"
  wait "$server" 2>/dev/null || true
}

for giro in $(seq 1 "$GIRI_MEMORIA"); do
  echo "round $giro/$GIRI_MEMORIA" >&2
  corsa condivisa "$FOTOGRAMMI"
  corsa separata "$FOTOGRAMMI" unshare --ipc
  corsa avvio_condivisa 0
  corsa avvio_separata 0 unshare --ipc
done

# per_fotogramma NAME FIELD: the median, per frame, of field FIELD (1 wall less the pause,
# 2 program CPU, 4 server CPU) in ms.
per_fotogramma() {
  awk -v n="$2" -v f="$FOTOGRAMMI" '{ v = $n; if (n == 1) v -= 0.010 * f; print v * 1000 / f }' "$DATI/$1" | mediana
}
r() { awk -v v="$1" 'BEGIN { printf "%.3f", v }'; }
{
  echo
  macchina | sed "s/$GIRI runs of each/$GIRI_MEMORIA runs of each/"
  echo
  echo "| Replay of $FOTOGRAMMI frames, 10 ms pauses; per frame | wall beyond the pause, ms | program CPU, ms | X server CPU, ms | both, ms |"
  echo "|---|---|---|---|---|"
  for nome in condivisa separata; do
    etichetta="shared memory"
    [ "$nome" = separata ] && etichetta="no shared memory (server in its own IPC namespace)"
    echo "| $etichetta | $(r "$(per_fotogramma $nome 1)") | $(r "$(per_fotogramma $nome 2)") | $(r "$(per_fotogramma $nome 4)") | $(r "$(awk -v f="$FOTOGRAMMI" '{ print ($2 + $4) * 1000 / f }' "$DATI/$nome" | mediana)") |"
  done
  echo
  echo "| Start-up alone, to the key wait | wall ms | program CPU ms |"
  echo "|---|---|---|"
  echo "| shared memory | $(ms "$(med avvio_condivisa 1)") | $(ms "$(med avvio_condivisa 2)") |"
  echo "| no shared memory | $(ms "$(med avvio_separata 1)") | $(ms "$(med avvio_separata 2)") |"
} | tee /dev/stderr | sostituisci_sezione memoria "$RAPPORTO"
