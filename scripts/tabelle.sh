#!/usr/bin/env bash
# Generates docs/tabelle.md from real runs and copies it into README.md between its markers:
#   (a) unit_trainer on each of the six gates over SEMI seeds (default 300): how many runs
#       converge or exhaust their 10,000 epochs, and the median and largest epoch counts;
#   (b) net_trainer on each gate: epochs to convergence or "exhausted", and its final weights
#       as its report prints them (its starting weights are fixed, so one run per gate);
#   (c) net_trainer on each gate from the random starts of SEMI seeds (--seed): as (a);
#   (d) both trainers with each of the learning rates TASSI (--rate) on each gate, over SEMI
#       seeds: how many runs learn the gate, and the median epochs of those that do.
# Each converged run is stopped at its first replay pause, after its report; the runs share one
# Xvfb and go in parallel (no pixels are read); the runs of (c) and (d) need no window
# (--no-window) and go in parallel too.
set -euo pipefail
# shellcheck source=scripts/documenti.sh
source "$(dirname "$0")/documenti.sh"
SEMI=${SEMI:-300}
PARALLELI=${PARALLELI:-8}
TASSI=(0.01 0.05 0.2 1 5 20 100)
nomi_porte=(AND OR XOR NAND NOR XNOR)
varianti=()
for nome in "${nomi_porte[@]}"; do varianti+=("unit_trainer_porta_$nome" "net_trainer_porta_$nome"); done
costruisci "${varianti[@]}" net_trainer
DATI=$(mktemp -d)
trap 'rm -rf "$DATI"; kill "${XVFB_PID:-}" 2>/dev/null || true' EXIT
avvia_xvfb

# epoche_della_traccia: for a trainer's trace on standard input, the epochs that the run needed,
# "-" when it exhausted them, or "errore" when it did not train at all (no first epoch).
epoche_della_traccia() {
  awk '
    /^Epoca 0$/ { partita = 1 }
    /^Epoche necessarie:/ { epoche = $3 }
    END { print !partita ? "errore" : (epoche == "" ? "-" : epoche) }'
}
# corsa PROGRAM SEED: the same for a run of PROGRAM seeded through the clock, stopped at its
# first replay pause; corsa_rete GATE SEED: for net_trainer from the seed's random start, with no
# window.
corsa() {
  PERCETTRONI_TEMPO=$2 PERCETTRONI_PAUSA=fine LD_PRELOAD="$SEME $FERMA" "$1" </dev/null | epoche_della_traccia
}
corsa_rete() {
  "$BUILD/bin/net_trainer" --gate "$1" --seed "$2" --no-window </dev/null 2>/dev/null | epoche_della_traccia
}
export -f epoche_della_traccia corsa corsa_rete
export SEME FERMA BUILD

# semi FUNCTION PREFIX ARGUMENT...: FUNCTION ARGUMENT SEED for seeds 1 to SEMI, with the six
# arguments in gate order, each gate's results into $DATI/PREFIX_GATE; stops on a run that did not
# start.
semi() {
  local funzione=$1 prefisso=$2
  shift 2
  local argomenti=("$@") porta
  echo "$prefisso: $SEMI seeds x 6 gates" >&2
  for porta in 0 1 2 3 4 5; do
    seq 1 "$SEMI" | xargs -P "$PARALLELI" -I{} \
      bash -c "$funzione \"\$0\" \"\$1\"" "${argomenti[$porta]}" {} >"$DATI/${prefisso}_$porta"
  done
  if grep -q errore "$DATI/${prefisso}"_*; then
    echo "some $prefisso runs did not start (no display?)" >&2
    exit 1
  fi
}
allenatori_unita=()
for nome in "${nomi_porte[@]}"; do allenatori_unita+=("$BUILD/test-bin/unit_trainer_porta_$nome"); done
semi corsa unit "${allenatori_unita[@]}"
semi corsa_rete semi_rete "${nomi_porte[@]}"

# corsa_tasso TRAINER GATE RATE SEED: one line "TRAINER GATE RATE EPOCHS" for that run with no
# window, EPOCHS as epoche_della_traccia gives them.
corsa_tasso() {
  echo "$1 $2 $3 $("$BUILD/bin/$1" --gate "$2" --rate "$3" --seed "$4" --no-window </dev/null 2>/dev/null |
    epoche_della_traccia)"
}
export -f corsa_tasso
echo "tassi: 2 trainers x 6 gates x ${#TASSI[@]} rates x $SEMI seeds" >&2
for allenatore in unit_trainer net_trainer; do
  for porta in "${nomi_porte[@]}"; do
    for tasso in "${TASSI[@]}"; do
      seq 1 "$SEMI" | sed "s/^/$allenatore $porta $tasso /"
    done
  done
done | xargs -P "$PARALLELI" -n 4 bash -c 'corsa_tasso "$@"' _ >"$DATI/tassi"
if grep -q errore "$DATI/tassi"; then
  echo "some runs with --rate did not start" >&2
  exit 1
fi
echo "net_trainer: 6 gates" >&2
for porta in 0 1 2 3 4 5; do
  PERCETTRONI_TEMPO=1 PERCETTRONI_PAUSA=fine LD_PRELOAD="$SEME $FERMA" "$BUILD/test-bin/net_trainer_porta_${nomi_porte[$porta]}" </dev/null \
    >"$DATI/net_traccia_$porta"
  grep -q '^Epoca 0$' "$DATI/net_traccia_$porta" || { echo "net_trainer_porta_${nomi_porte[$porta]} did not start" >&2; exit 1; }
  sed -n '/^Epoche necessarie:/,$p' "$DATI/net_traccia_$porta" >"$DATI/net_$porta"
done

# valore FILE NAME: the value that the report assigns to NAME (e.g. pout.w1), as printed.
valore() { awk -v nome="$2" '$1 == nome { sub(";", "", $3); print $3 }' "$1"; }

# tabella_tassi TRAINER: for each gate, a row with a cell per rate: how many of the SEMI runs of
# TRAINER learnt the gate, and the median epochs of those that did.
tabella_tassi() {
  local intestazione="| Gate |" linea="|---|" tasso
  for tasso in "${TASSI[@]}"; do
    intestazione+=" $tasso |"
    linea+="---|"
  done
  echo "$intestazione"
  echo "$linea"
  awk -v allenatore="$1" -v porte="${nomi_porte[*]}" -v tassi="${TASSI[*]}" '
    $1 == allenatore { n = ++conta[$2, $3]; if ($4 != "-") epoche[$2, $3, ++appresi[$2, $3]] = $4 }
    function mediana(p, t,    k, i, j, v, w) {
      k = appresi[p, t]
      for (i = 1; i <= k; i++) v[i] = epoche[p, t, i] + 0
      for (i = 2; i <= k; i++) { w = v[i]; for (j = i - 1; j >= 1 && v[j] > w; j--) v[j + 1] = v[j]; v[j + 1] = w }
      return (k % 2) ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2
    }
    END {
      np = split(porte, p, " "); nt = split(tassi, t, " ")
      for (i = 1; i <= np; i++) {
        riga = "| " p[i] " |"
        for (j = 1; j <= nt; j++) {
          k = appresi[p[i], t[j]] + 0
          riga = riga " " k " · " (k ? mediana(p[i], t[j]) : "-") " |"
        }
        print riga
      }
    }' "$DATI/tassi"
}

# tabella_semi PREFIX: for each gate, how many of the runs in $DATI/PREFIX_GATE converged or
# exhausted their epochs, and the median and largest epoch counts of those that converged.
tabella_semi() {
  echo "| Gate | Converged | Exhausted (10,000 epochs) | Median epochs | Max epochs |"
  echo "|---|---|---|---|---|"
  for porta in 0 1 2 3 4 5; do
    file=$DATI/${1}_$porta
    convergenti=$(grep -vc -- '-' "$file" || true)
    esauriti=$(grep -c -- '-' "$file" || true)
    if [ "$convergenti" -gt 0 ]; then
      mediana=$(grep -v -- '-' "$file" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
      massimo=$(grep -v -- '-' "$file" | sort -n | tail -1)
    else
      mediana="-"
      massimo="-"
    fi
    echo "| ${nomi_porte[$porta]} | $convergenti | $esauriti | $mediana | $massimo |"
  done
}

{
  echo "### unit_trainer: one unit on each gate, $SEMI seeds"
  echo
  echo "Seeds 1 to $SEMI (the seed fixes the unit's random starting weights); an epoch count is the number that \"Epoche necessarie\" prints."
  echo
  tabella_semi unit
  echo
  echo "### net_trainer: the network on each gate"
  echo
  echo "From its fixed starting weights, so every run of a gate is the same. Weights as the report prints them."
  echo
  echo "| Gate | Epochs | p_ext_1 w1, w2, bias | p_ext_2 w1, w2, bias | pout w1, w2, bias |"
  echo "|---|---|---|---|---|"
  for porta in 0 1 2 3 4 5; do
    file=$DATI/net_$porta
    epoche=$(awk '/^Epoche necessarie:/ { print $3 }' "$file")
    if [ -z "$epoche" ]; then
      echo "| ${nomi_porte[$porta]} | exhausted | | | |"
      continue
    fi
    riga="| ${nomi_porte[$porta]} | $epoche"
    for unita in p_ext_1 p_ext_2 pout; do
      riga+=" | $(valore "$file" "$unita.w1"), $(valore "$file" "$unita.w2"), $(valore "$file" "$unita.bias")"
    done
    echo "$riga |"
  done
  echo
  echo "### net_trainer from random starts, $SEMI seeds"
  echo
  echo "With \`--seed N\` the three units keep the random weights that seed N gives them (seeds 1 to $SEMI), instead of the fixed start above."
  echo
  tabella_semi semi_rete
  echo
  echo "### The learning rate, $SEMI seeds"
  echo
  echo "Each trainer with \`--rate R\` and \`--seed N\` for seeds 1 to $SEMI: each cell is how many of the $SEMI runs learn the gate, then the median epochs of those that do (\"-\" when none does); 0.2 is the rate without the option. \`net_trainer\` starts from each seed's random weights, as in the table above."
  echo
  echo "#### unit_trainer"
  echo
  tabella_tassi unit_trainer
  echo
  echo "#### net_trainer from random starts"
  echo
  tabella_tassi net_trainer
} >"$DOCS/tabelle.md"

sostituisci_sezione tabelle "$RADICE/README.md" <"$DOCS/tabelle.md"
cat "$DOCS/tabelle.md"
