#!/usr/bin/env bash
# The cost of --shade: one shaded frame in memory, by the view's routine (each row worked out by
# halves where a tint may change) and by working out every pixel, for the XOR network and for
# one unit; and the whole XOR network's run, replay and all, with and without --shade, and with
# --explain --shade, up to its key wait. Writes its section of docs/BENCHMARKS.md.
# GIRI=N rounds of the frame timings (default 21; each the median of 200 frames), GIRI_REPLAY=N
# rounds of the whole runs (default 5, ~25 s each).
set -euo pipefail
# shellcheck source=bench/comune.sh
source "$(dirname "$0")/comune.sh"
costruisci net_trainer_porta_XOR bench_ombra
DATI=$(mktemp -d)
trap 'rm -rf "$DATI"; kill "${XVFB_PID:-}" 2>/dev/null || true' EXIT
avvia_xvfb
export PERCETTRONI_ATTESA_FINE=1
attesa=(--preload "$ATTESA_SEGNALATA")
rete=$BUILD/test-bin/net_trainer_porta_XOR

for giro in $(seq 1 "$GIRI"); do
  echo "frame round $giro/$GIRI" >&2
  for u in rete unita; do
    for modo in viste pixel; do
      "$STRUMENTI/ombra" "$u" "$modo" 200 >>"$DATI/${u}_$modo"
    done
  done
done
GIRI_REPLAY=${GIRI_REPLAY:-5}
for giro in $(seq 1 "$GIRI_REPLAY"); do
  echo "replay round $giro/$GIRI_REPLAY" >&2
  misura semplice "${attesa[@]}" -- "$rete"
  misura ombra "${attesa[@]}" -- "$rete" --shade
  misura spiegata "${attesa[@]}" -- "$rete" --explain --shade
done
fotogrammi=$("$rete" --no-window | awk '/^Epoche necessarie:/ { print $3 }')
per_giro "(b - a) / $fotogrammi" semplice ombra >"$DATI/in_piu"
per_giro "(b1 - a1) / $fotogrammi" semplice ombra >"$DATI/in_piu_cpu"
per_giro "100 * (b - a) / a" semplice ombra >"$DATI/quota"
per_giro "100 * (b - a) / a" ombra spiegata >"$DATI/quota_spiegata"
per_giro "100 * (b - a) / a" semplice spiegata >"$DATI/quota_tutto"

m() { mediana <"$DATI/$1"; }
{
  echo
  macchina
  echo
  echo "| One frame's shade, in memory | view's routine, ms | every pixel worked out, ms |"
  echo "|---|---|---|"
  echo "| XOR network, its learnt weights | $(m rete_viste) | $(m rete_pixel) |"
  echo "| one unit, OR's start from seed 1 | $(m unita_viste) | $(m unita_pixel) |"
  echo
  echo "| Whole net_trainer XOR run, $fotogrammi replay frames of 10 ms, up to its key wait ($GIRI_REPLAY runs) | wall ms | CPU ms |"
  echo "|---|---|---|"
  echo "| without --shade | $(ms "$(med semplice 1)") | $(ms "$(med semplice 2)") |"
  echo "| with --shade | $(ms "$(med ombra 1)") | $(ms "$(med ombra 2)") |"
  echo "| with --explain --shade | $(ms "$(med spiegata 1)") | $(ms "$(med spiegata 2)") |"
  echo
  echo "The shade adds $(ms "$(m in_piu)") ms wall and $(ms "$(m in_piu_cpu)") ms CPU to each replay frame, $(awk -v v="$(m quota)" 'BEGIN { printf "%.1f", v }') % of the replay's time (medians of the rounds' differences); --explain adds $(awk -v v="$(m quota_spiegata)" 'BEGIN { printf "%.1f", v }') % to the shaded replay, and the replay with --explain --shade takes $(awk -v v="$(m quota_tutto)" 'BEGIN { printf "%.1f", v }') % longer than without either."
} | tee /dev/stderr | sostituisci_sezione ombra "$RAPPORTO"
