#!/usr/bin/env bash
# Times the trainers' longest runs, with standard output to a file and to /dev/null, beside
# floors measured in the same rounds: the same bytes written with one fwrite (the I/O limit),
# the same printf calls with the same format strings (formatting alone), Allegro's start-up,
# and an empty program's peak memory. Writes its section of docs/BENCHMARKS.md.
# GIRI=N sets the number of rounds (default 21); GIRI_REPLAY=N those of the whole network
# run with its replay (default 5, ~50 s each).
#   unit_trainer: XOR, which one unit cannot learn: 10,000 epochs, then it ends at once.
#   net_trainer: every gate is run once to find the one that runs longest. A converged run is
#   ended by a preloaded nanosleep at its first replay pause, so training, trace and report are
#   timed alone; the whole run up to its key wait is set beside a bare loop that draws as many
#   replay frames with the same pauses.
set -euo pipefail
# shellcheck source=bench/comune.sh
source "$(dirname "$0")/comune.sh"
nomi_porte=(AND OR XOR NAND NOR XNOR)
reti=()
for nome in "${nomi_porte[@]}"; do reti+=("net_trainer_porta_$nome"); done
costruisci unit_trainer_porta_XOR "${reti[@]}" tempo_fisso
DATI=$(mktemp -d)
trap 'rm -rf "$DATI"; kill "${XVFB_PID:-}" 2>/dev/null || true' EXIT
avvia_xvfb

ferma=(--preload "$ATTESA_SEGNALATA")
seme=(--preload "$TEMPO_FISSO")
# Each stopping library acts only where it is preloaded.
export PERCETTRONI_TEMPO=1 PERCETTRONI_ATTESA_FINE=1 PERCETTRONI_PAUSA=fine

# Which network gates converge, after how many epochs; the longest run is benchmarked.
echo "net_trainer: one run of each gate" >&2
printf '%s\n' "${nomi_porte[@]}" | xargs -P 6 -I{} "$STRUMENTI/misura" "${ferma[@]}" \
  --stdout "$DATI/rete_{}.txt" -- "$BUILD/test-bin/net_trainer_porta_{}" >/dev/null
porta_lunga=0
epoche_lunghe=-1
esiti_rete=()
for porta in 0 1 2 3 4 5; do
  epoche=$(awk '/^Epoche necessarie:/ { print $3 }' "$DATI/rete_${nomi_porte[$porta]}.txt")
  if [ -z "$epoche" ]; then
    esiti_rete+=("${nomi_porte[$porta]} exhausted (10000 epochs)")
    epoche=10000
  else
    esiti_rete+=("${nomi_porte[$porta]} $epoche")
  fi
  if [ "$epoche" -gt "$epoche_lunghe" ]; then
    porta_lunga=$porta
    epoche_lunghe=$epoche
  fi
done
fotogrammi=$epoche_lunghe
grep -q '^Epoche necessarie:' "$DATI/rete_${nomi_porte[$porta_lunga]}.txt" || fotogrammi=0
rete=$BUILD/test-bin/net_trainer_porta_${nomi_porte[$porta_lunga]}
unita=$BUILD/test-bin/unit_trainer_porta_XOR

# Reference traces for the one-fwrite floors.
"$STRUMENTI/misura" "${seme[@]}" --stdout "$DATI/traccia_unit.txt" -- "$unita" >/dev/null
cp "$DATI/rete_${nomi_porte[$porta_lunga]}.txt" "$DATI/traccia_rete.txt"

attesa=(--preload "$ATTESA_SEGNALATA")
pausa=(--preload "$PAUSE_REGISTRATE")
for giro in $(seq 1 "$GIRI"); do
  echo "round $giro/$GIRI" >&2
  misura vuoto -- "$STRUMENTI/vuoto"
  misura pavimento -- "$STRUMENTI/pavimento" esci
  misura u_file "${seme[@]}" --stdout "$DATI/u.txt" -- "$unita"
  misura u_null "${seme[@]}" -- "$unita"
  misura fu_file --stdout "$DATI/fu.txt" -- "$STRUMENTI/formato" unit 10000
  misura fu_null -- "$STRUMENTI/formato" unit 10000
  misura wu_file --stdout "$DATI/wu.txt" -- "$STRUMENTI/formato" scrivi "$DATI/traccia_unit.txt"
  misura wu_null -- "$STRUMENTI/formato" scrivi "$DATI/traccia_unit.txt"
  misura pavimento_attesa "${attesa[@]}" -- "$STRUMENTI/pavimento"
  misura n_file "${pausa[@]}" --stdout "$DATI/n.txt" -- "$rete"
  misura n_null "${pausa[@]}" -- "$rete"
  misura fn_file --stdout "$DATI/fn.txt" -- "$STRUMENTI/formato" net "$epoche_lunghe"
  misura fn_null -- "$STRUMENTI/formato" net "$epoche_lunghe"
  misura wn_file --stdout "$DATI/wn.txt" -- "$STRUMENTI/formato" scrivi "$DATI/traccia_rete.txt"
  misura wn_null -- "$STRUMENTI/formato" scrivi "$DATI/traccia_rete.txt"
done
cmp -s "$DATI/n.txt" "$DATI/traccia_rete.txt" || { echo "net_trainer stopped before its report" >&2; exit 1; }
GIRI_REPLAY=${GIRI_REPLAY:-5}
for giro in $(seq 1 "$GIRI_REPLAY"); do
  echo "replay round $giro/$GIRI_REPLAY" >&2
  misura riproduzione "${attesa[@]}" -- "$STRUMENTI/riproduzione" "$fotogrammi" 10
  misura n_intero "${attesa[@]}" -- "$rete"
done

m() { mediana <"$DATI/$1"; }
r() { awk -v v="$1" 'BEGIN { printf "%.2f", v }'; }
esito() { awk -v v="$1" -v limite="$2" 'BEGIN { print (v <= limite ? "met" : "not met") }'; }

# Per round: the trainer's own time (less Allegro's start-up, or less the bare replay for the
# network) over the formatting floor, in wall and in CPU time.
for uscita in file null; do
  per_giro "(a - b) / c" "u_$uscita" pavimento "fu_$uscita" >"$DATI/ru_$uscita"
  per_giro "(a1 - b1) / c1" "u_$uscita" pavimento "fu_$uscita" >"$DATI/ru_cpu_$uscita"
  per_giro "a - b" "u_$uscita" pavimento >"$DATI/pu_$uscita"
  per_giro "(a - b) / c" "n_$uscita" pavimento_attesa "fn_$uscita" >"$DATI/rn_$uscita"
  per_giro "(a1 - b1) / c1" "n_$uscita" pavimento_attesa "fn_$uscita" >"$DATI/rn_cpu_$uscita"
  per_giro "a - b" "n_$uscita" pavimento_attesa >"$DATI/pn_$uscita"
done
per_giro "(a2 - b2) / 1024" u_file vuoto >"$DATI/memoria_unit"
per_giro "(a2 - b2) / 1024" n_file vuoto >"$DATI/memoria_rete"
# The replay: per frame, the time beyond its 10 ms pause, in the program and in the bare loop.
[ "$fotogrammi" -gt 0 ] || fotogrammi_div=1
per_giro "(a - 0.010 * $fotogrammi) / ${fotogrammi_div:-$fotogrammi}" n_intero >"$DATI/fotogramma_rete"
per_giro "(a - 0.010 * $fotogrammi) / ${fotogrammi_div:-$fotogrammi}" riproduzione >"$DATI/fotogramma_nudo"
per_giro "a1 / ${fotogrammi_div:-$fotogrammi}" n_intero >"$DATI/fotogramma_rete_cpu"
per_giro "a1 / ${fotogrammi_div:-$fotogrammi}" riproduzione >"$DATI/fotogramma_nudo_cpu"

riga() {  # riga LABEL SERIES [OWN-TIME-SERIES RATIO-SERIES CPU-RATIO-SERIES]
  local propria="" rapporto="" rapporto_cpu=""
  [ $# -gt 2 ] && propria=$(ms "$(m "$3")") && rapporto="**$(r "$(m "$4")")**" && rapporto_cpu=$(r "$(m "$5")")
  echo "| $1 | $(ms "$(med "$2" 1)") | $(ms "$(med "$2" 2)") | $(mb "$(med "$2" 3)") | $propria | $rapporto | $rapporto_cpu |"
}

{
  echo
  macchina
  echo
  echo "net_trainer, epochs to convergence by gate (seeded runs, every run of a gate is the same): ${esiti_rete[*]}."
  echo
  echo "| Run | wall ms | CPU ms | max RSS MiB | own wall ms | own / formatting floor, wall | same, CPU |"
  echo "|---|---|---|---|---|---|---|"
  echo "| empty C++ program | $(ms "$(med vuoto 1)") | $(ms "$(med vuoto 2)") | $(mb "$(med vuoto 3)") | | | |"
  echo "| Allegro start-up, then return (floor) | $(ms "$(med pavimento 1)") | $(ms "$(med pavimento 2)") | $(mb "$(med pavimento 3)") | | | |"
  echo "| **unit_trainer XOR**, 10,000 epochs, $(mb "$(wc -c <"$DATI/traccia_unit.txt" | awk '{ print $1 / 1024 }')") MiB of trace | | | | | | |"
  riga "unit_trainer, stdout to a file" u_file pu_file ru_file ru_cpu_file
  riga "unit_trainer, stdout to /dev/null" u_null pu_null ru_null ru_cpu_null
  riga "formatting floor (same printf calls), to a file" fu_file
  riga "formatting floor, to /dev/null" fu_null
  riga "I/O floor (one fwrite of the same bytes), to a file" wu_file
  riga "I/O floor, to /dev/null" wu_null
  echo "| **net_trainer ${nomi_porte[$porta_lunga]}**, $epoche_lunghe epochs, $(mb "$(wc -c <"$DATI/traccia_rete.txt" | awk '{ print $1 / 1024 }')") MiB of trace, $fotogrammi replay frames | | | | | | |"
  riga "Allegro start-up, then key wait (floor)" pavimento_attesa
  riga "net_trainer up to its first replay pause, stdout to a file" n_file pn_file rn_file rn_cpu_file
  riga "net_trainer up to its first replay pause, stdout to /dev/null" n_null pn_null rn_null rn_cpu_null
  riga "formatting floor (same printf calls), to a file" fn_file
  riga "formatting floor, to /dev/null" fn_null
  riga "I/O floor (one fwrite of the same bytes), to a file" wn_file
  riga "I/O floor, to /dev/null" wn_null
  echo "| whole net_trainer run up to its key wait ($GIRI_REPLAY runs), stdout to /dev/null | $(ms "$(med n_intero 1)") | $(ms "$(med n_intero 2)") | $(mb "$(med n_intero 3)") | | | |"
  echo "| bare replay loop: start-up, then $fotogrammi frames with 10 ms pauses ($GIRI_REPLAY runs) | $(ms "$(med riproduzione 1)") | $(ms "$(med riproduzione 2)") | $(mb "$(med riproduzione 3)") | | | |"
  echo
  echo "Own wall time: the trainer less the Allegro floor of the same kind (unit_trainer returns, net_trainer is stopped like the floor's key wait)."
  echo "Replay, per frame: net_trainer $(ms "$(m fotogramma_rete)") ms wall beyond the pause and $(ms "$(m fotogramma_rete_cpu)") ms CPU; the bare loop $(ms "$(m fotogramma_nudo)") ms and $(ms "$(m fotogramma_nudo_cpu)") ms."
  echo "Aim (own time within 1.2x of the formatting floor, wall): unit_trainer $(esito "$(m ru_file)" 1.2) to a file, $(esito "$(m ru_null)" 1.2) to /dev/null; net_trainer $(esito "$(m rn_file)" 1.2) to a file, $(esito "$(m rn_null)" 1.2) to /dev/null."
  echo "Peak memory above the empty program: unit_trainer $(r "$(m memoria_unit)") MiB, net_trainer $(r "$(m memoria_rete)") MiB (aim < 10 MiB: $(esito "$(m memoria_unit)" 10) and $(esito "$(m memoria_rete)" 10)); Allegro's start-up alone accounts for $(r "$(awk -v a="$(med pavimento 3)" -v b="$(med vuoto 3)" 'BEGIN { print (a - b) / 1024 }')") MiB."
} | tee /dev/stderr | sostituisci_sezione allenatori "$RAPPORTO"
