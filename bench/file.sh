#!/usr/bin/env bash
# The pictures and films the trainers write with --no-window: net_trainer on XOR (2326 epochs)
# with its film at its own pace (10 ms a frame, so the frames on each 20 ms step), at 2 ms a frame
# (as docs/ keeps it) and with its final picture, beside the same run with no file, in the same
# rounds; the files' sizes. Writes its section of docs/BENCHMARKS.md. GIRI=N sets the rounds
# (default 21).
set -euo pipefail
# shellcheck source=bench/comune.sh
source "$(dirname "$0")/comune.sh"
costruisci net_trainer
DATI=$(mktemp -d)
trap 'rm -rf "$DATI"' EXIT
rete=("$BUILD/bin/net_trainer" --gate XOR --no-window)
for giro in $(seq 1 "$GIRI"); do
  echo "round $giro/$GIRI" >&2
  misura traccia -- "${rete[@]}"
  misura film -- "${rete[@]}" --film "$DATI/xor.gif"
  misura film_2 -- "${rete[@]}" --pause 2 --film "$DATI/xor_2.gif"
  misura quadro -- "${rete[@]}" --save "$DATI/xor.png"
done
per_giro "a - b" film traccia >"$DATI/film_aggiunto"
per_giro "a - b" film_2 traccia >"$DATI/film_2_aggiunto"
per_giro "a - b" quadro traccia >"$DATI/quadro_aggiunto"
kib() { awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.0f", b / 1024 }'; }
fotogrammi() { identify "$1" | wc -l; }
{
  echo
  macchina
  echo
  echo "| Run of \`net_trainer --gate XOR --no-window\` | wall ms | CPU ms | peak MiB | added wall ms | file KiB | frames |"
  echo "|---|---|---|---|---|---|---|"
  echo "| the trace alone | $(ms "$(med traccia 1)") | $(ms "$(med traccia 2)") | $(mb "$(med traccia 3)") | | | |"
  echo "| \`--film xor.gif\` (10 ms a frame) | $(ms "$(med film 1)") | $(ms "$(med film 2)") | $(mb "$(med film 3)") | $(ms "$(mediana <"$DATI/film_aggiunto")") | $(kib "$DATI/xor.gif") | $(fotogrammi "$DATI/xor.gif") |"
  echo "| \`--pause 2 --film xor.gif\` | $(ms "$(med film_2 1)") | $(ms "$(med film_2 2)") | $(mb "$(med film_2 3)") | $(ms "$(mediana <"$DATI/film_2_aggiunto")") | $(kib "$DATI/xor_2.gif") | $(fotogrammi "$DATI/xor_2.gif") |"
  echo "| \`--save xor.png\` | $(ms "$(med quadro 1)") | $(ms "$(med quadro 2)") | $(mb "$(med quadro 3)") | $(ms "$(mediana <"$DATI/quadro_aggiunto")") | $(kib "$DATI/xor.png") | 1 |"
} | tee /dev/stderr | sostituisci_sezione file "$RAPPORTO"
