#!/usr/bin/env bash
# The cost of --explain over a whole replay: the XOR network's run (net_trainer_porta_XOR, its
# 2,326 frames of 10 ms) up to its key wait, with --shade and with --explain --shade, and plain,
# interleaved. Writes its section of docs/BENCHMARKS.md. GIRI_REPLAY=N rounds (default 5, ~25 s
# each run). The cost of one frame with --explain and --fit in each view is bench/viste.sh's.
set -euo pipefail
# shellcheck source=bench/comune.sh
source "$(dirname "$0")/comune.sh"
costruisci net_trainer_porta_XOR
DATI=$(mktemp -d)
trap 'rm -rf "$DATI"; kill "${XVFB_PID:-}" 2>/dev/null || true' EXIT
avvia_xvfb
export PERCETTRONI_ATTESA_FINE=1
attesa=(--preload "$ATTESA_SEGNALATA")
rete=$BUILD/test-bin/net_trainer_porta_XOR

GIRI_REPLAY=${GIRI_REPLAY:-5}
for giro in $(seq 1 "$GIRI_REPLAY"); do
  echo "replay round $giro/$GIRI_REPLAY" >&2
  misura semplice "${attesa[@]}" -- "$rete"
  misura ombra "${attesa[@]}" -- "$rete" --shade
  misura spiegata "${attesa[@]}" -- "$rete" --explain --shade
done
fotogrammi=$("$rete" --no-window | awk '/^Epoche necessarie:/ { print $3 }')
per_giro "(b - a) / $fotogrammi" ombra spiegata >"$DATI/in_piu"
per_giro "100 * (b - a) / a" ombra spiegata >"$DATI/quota"
per_giro "100 * (b - a) / a" semplice spiegata >"$DATI/quota_semplice"

m() { mediana <"$DATI/$1"; }
{
  echo
  macchina
  echo
  echo "| Whole net_trainer XOR run, $fotogrammi replay frames of 10 ms, up to its key wait ($GIRI_REPLAY runs) | wall ms | CPU ms |"
  echo "|---|---|---|"
  echo "| plain | $(ms "$(med semplice 1)") | $(ms "$(med semplice 2)") |"
  echo "| --shade | $(ms "$(med ombra 1)") | $(ms "$(med ombra 2)") |"
  echo "| --explain --shade | $(ms "$(med spiegata 1)") | $(ms "$(med spiegata 2)") |"
  echo
  echo "--explain adds $(ms "$(m in_piu)") ms wall to each shaded replay frame, $(awk -v v="$(m quota)" 'BEGIN { printf "%.1f", v }') % of the shaded replay's time; --explain --shade takes $(awk -v v="$(m quota_semplice)" 'BEGIN { printf "%.1f", v }') % longer than the plain replay (medians of the rounds' differences)."
} | tee /dev/stderr | sostituisci_sezione spiega "$RAPPORTO"
