#!/usr/bin/env bash
# Times unit_classifier and net_classifier from start until they sit in their final key wait,
# beside the floor of Allegro's own start-up measured in the same rounds, and beside bare loops
# of the same 10,000 discs and of the same 10,000 printf calls. Writes its section of
# docs/BENCHMARKS.md. GIRI=N sets the number of rounds (default 21).
# A preloaded readkey ends each program the moment it starts to wait for the key.
set -euo pipefail
# shellcheck source=bench/comune.sh
source "$(dirname "$0")/comune.sh"
costruisci unit_classifier net_classifier
DATI=$(mktemp -d)
trap 'rm -rf "$DATI"; kill "${XVFB_PID:-}" 2>/dev/null || true' EXIT
avvia_xvfb

ferma=(--preload "$ATTESA_SEGNALATA")
export PERCETTRONI_ATTESA_FINE=1
for giro in $(seq 1 "$GIRI"); do
  echo "round $giro/$GIRI" >&2
  misura pavimento "${ferma[@]}" -- "$STRUMENTI/pavimento"
  misura unit "${ferma[@]}" -- "$BUILD/bin/unit_classifier"
  misura net "${ferma[@]}" -- "$BUILD/bin/net_classifier"
  misura dischi "${ferma[@]}" -- "$STRUMENTI/dischi"
  misura printf -- "$STRUMENTI/formato" punti 10000
  misura entrambi "${ferma[@]}" -- "$STRUMENTI/dischi" righe
done

# The 10,000 points' added time: the program's wall less its own pause less the floor.
per_giro "a - 0.100 - b" unit pavimento >"$DATI/unit_aggiunto"
per_giro "a - 0.010 - b" net pavimento >"$DATI/net_aggiunto"
per_giro "(a - 0.100 - b) / b" unit pavimento >"$DATI/unit_rapporto"
per_giro "(a - 0.010 - b) / b" net pavimento >"$DATI/net_rapporto"
per_giro "a1 - b1" unit pavimento >"$DATI/unit_cpu_aggiunta"
per_giro "a1 - b1" net pavimento >"$DATI/net_cpu_aggiunta"
per_giro "a - b" dischi pavimento >"$DATI/dischi_aggiunto"
per_giro "(a - b) / b" dischi pavimento >"$DATI/dischi_rapporto"
per_giro "a / b" printf pavimento >"$DATI/printf_rapporto"
per_giro "a - b" entrambi pavimento >"$DATI/entrambi_aggiunto"
per_giro "(a - b) / b" entrambi pavimento >"$DATI/entrambi_rapporto"

m() { mediana <"$DATI/$1"; }
r() { awk -v v="$1" 'BEGIN { printf "%.2f", v }'; }
esito() { awk -v v="$1" 'BEGIN { print (v <= 0.5 ? "met" : "not met") }'; }

unit_rapporto=$(m unit_rapporto)
net_rapporto=$(m net_rapporto)
dischi_rapporto=$(m dischi_rapporto)
printf_rapporto=$(m printf_rapporto)
entrambi_rapporto=$(m entrambi_rapporto)
somma=$(awk -v a="$dischi_rapporto" -v b="$printf_rapporto" 'BEGIN { print a + b }')
{
  echo
  macchina
  echo
  echo "| Run (stdout to /dev/null) | wall ms | CPU ms | added wall ms (less pause and floor) | added CPU ms | added / floor start-up |"
  echo "|---|---|---|---|---|---|"
  echo "| floor: Allegro start-up, then key wait | $(ms "$(med pavimento 1)") | $(ms "$(med pavimento 2)") | | | |"
  echo "| unit_classifier (pause 100 ms) | $(ms "$(med unit 1)") | $(ms "$(med unit 2)") | $(ms "$(m unit_aggiunto)") | $(ms "$(m unit_cpu_aggiunta)") | **$(r "$unit_rapporto")** |"
  echo "| net_classifier (pause 10 ms) | $(ms "$(med net 1)") | $(ms "$(med net 2)") | $(ms "$(m net_aggiunto)") | $(ms "$(m net_cpu_aggiunta)") | **$(r "$net_rapporto")** |"
  echo "| bare loop: 10,000 circlefill discs after the floor start-up | $(ms "$(med dischi 1)") | $(ms "$(med dischi 2)") | $(ms "$(m dischi_aggiunto)") | | $(r "$dischi_rapporto") |"
  echo "| bare loop: the 10,000 printf point lines, no Allegro | $(ms "$(med printf 1)") | $(ms "$(med printf 2)") | $(ms "$(med printf 1)") | | $(r "$printf_rapporto") |"
  echo "| bare loop: each disc after its printf line, after the floor start-up | $(ms "$(med entrambi 1)") | $(ms "$(med entrambi 2)") | $(ms "$(m entrambi_aggiunto)") | | $(r "$entrambi_rapporto") |"
  echo
  echo "Aim (added / floor start-up <= 0.5): unit_classifier $(esito "$unit_rapporto"), net_classifier $(esito "$net_rapporto")."
  echo "The two bare loops alone add $(r "$somma") of the floor start-up, and $(r "$entrambi_rapporto") when interleaved as the programs do."
} | tee /dev/stderr | sostituisci_sezione classificatori "$RAPPORTO"
