#!/usr/bin/env bash
# Generates docs/tabelle.md from real runs and copies it into README.md between its markers:
#   (a) unit_trainer on each of the six gates over SEMI seeds (default 300): how many runs
#       converge or exhaust their 10,000 epochs, and the median and largest epoch counts;
#   (b) net_trainer on each gate: epochs to convergence or "exhausted", and its final weights
#       as its report prints them (its starting weights are fixed, so one run per gate);
#   (c) net_trainer on each gate from the random starts of SEMI seeds (--seed): as (a);
#   (d) both trainers with each of the learning rates TASSI (--rate) on each gate, over SEMI
#       seeds: how many runs learn the gate, and the median epochs of those that do;
#   (e) what the hidden units become: net_trainer on each gate from its fixed start and from
#       the random starts of SEMI seeds, the pair of functions that p_ext_1 and p_ext_2 compute
#       at the end of each run that learns its gate, worked out here from the report's weights;
#       into docs/nascoste.md and the README's own markers.
# With the argument "nascoste" it makes table (e) only, from the net_trainer already built in
# $PERCETTRONI_BUILD_DOCS (or build-docs), with no window; GATES (default all six) and SEMI
# choose the runs, FILE (default docs/nascoste.md, and then the README too) where it goes:
#   SEMI=N scripts/tabelle.sh nascoste [FILE [GATE...]]
# Each converged run is stopped at its first replay pause, after its report; the runs share one
# Xvfb and go in parallel (no pixels are read); the runs of (c) and (d) need no window
# (--no-window) and go in parallel too.
set -euo pipefail
# The sourced file would take the arguments for extra packages to install.
argomenti=("$@")
set --
# shellcheck source=scripts/documenti.sh
source "$(dirname "$0")/documenti.sh"
SEMI=${SEMI:-300}
PARALLELI=${PARALLELI:-8}
TASSI=(0.01 0.05 0.2 1 5 20 100)
nomi_porte=(AND OR XOR NAND NOR XNOR)

# funzioni_nascoste GATE [SEED]: for net_trainer on GATE from its fixed start (or from SEED's
# random start), with no window, one line "GATE START - -" when it does not learn the gate, else
# "GATE START F1 F2" (START the seed, or "fissa"): the functions of two inputs that p_ext_1 and p_ext_2 compute with the weights of
# its report, each as the number whose four bits, from the highest, are the unit's predictions
# at (0,0), (0,1), (1,0) and (1,1). Each output is worked out as the program does: the two
# products, their sum, the bias added last, 1 / (exp(-z) + 1), a prediction of 1 from 0.5 up.
funzioni_nascoste() {
  local seme=()
  [ $# -gt 1 ] && seme=(--seed "$2")
  "$BUILD/bin/net_trainer" --gate "$1" "${seme[@]}" --no-window </dev/null 2>/dev/null | tail -n 16 |
    awk -v porta="$1" -v inizio="${2:-fissa}" '
      /^Epoche necessarie:/ { appresa = 1 }
      appresa && $2 == "=" { sub(";", "", $3); peso[$1] = $3 + 0 }
      function funzione(u,    f, x1, x2, s, z, y) {
        f = 0
        for (x1 = 0; x1 <= 1; x1++)
          for (x2 = 0; x2 <= 1; x2++) {
            s = peso[u ".w1"] * x1 + peso[u ".w2"] * x2
            z = peso[u ".bias"] + s
            y = 1.0 / (exp(-z) + 1.0)
            f = 2 * f + (y >= 0.5)
          }
        return f
      }
      END { print porta, inizio, appresa ? funzione("p_ext_1") " " funzione("p_ext_2") : "- -" }'
}

# tabella_nascoste FILE: for the lines of funzioni_nascoste in FILE, one row per gate of
# porte_nascoste: the fixed start's pair, how many runs learnt the gate, the
# unordered pairs of their hidden units with their counts (most frequent first), and how many of
# those pairs are two gates that one unit alone could learn (neither is XOR nor XNOR).
tabella_nascoste() {
  echo "| Gate | Fixed start: p_ext_1, p_ext_2 | Runs that learn it | Hidden pairs (either order): runs | Pairs one unit alone could learn |"
  echo "|---|---|---|---|---|"
  awk -v porte="${porte_nascoste[*]}" -v prime=8 '
    BEGIN {
      split("FALSE|AND|x1 AND NOT x2|x1|NOT x1 AND x2|x2|XOR|OR|NOR|XNOR|NOT x2|x1 OR NOT x2|NOT x1|NOT x1 OR x2|NAND|TRUE", nome, "|")
    }
    $2 == "fissa" { fissa[$1] = $3 == "-" ? "not learnt" : nome[$3 + 1] ", " nome[$4 + 1] }
    $3 != "-" {
      a = $3 + 0; b = $4 + 0
      if (a > b) { t = a; a = b; b = t }
      appresi[$1]++
      if (!(($1, a, b) in conta)) coppie[$1, ++quante[$1]] = a " " b
      conta[$1, a, b]++
      if (a != 6 && a != 9 && b != 6 && b != 9) separabili[$1]++
    }
    END {
      np = split(porte, p, " ")
      for (i = 1; i <= np; i++) {
        g = p[i]; k = quante[g] + 0
        for (j = 1; j <= k; j++) { split(coppie[g, j], c, " "); v[j] = conta[g, c[1], c[2]]; a_[j] = c[1] + 0; b_[j] = c[2] + 0 }
        # Most frequent first; equal counts in the order of the functions.
        for (j = 2; j <= k; j++) {
          tv = v[j]; ta = a_[j]; tb = b_[j]
          for (m = j - 1; m >= 1 && (v[m] < tv || (v[m] == tv && (a_[m] > ta || (a_[m] == ta && b_[m] > tb)))); m--) {
            v[m + 1] = v[m]; a_[m + 1] = a_[m]; b_[m + 1] = b_[m]
          }
          v[m + 1] = tv; a_[m + 1] = ta; b_[m + 1] = tb
        }
        # The first PRIME pairs by name, the rest as one count.
        elenco = ""; resto = 0
        for (j = 1; j <= k; j++) {
          if (j > prime) { resto += v[j]; continue }
          elenco = elenco (j > 1 ? "; " : "") "{" nome[a_[j] + 1] ", " nome[b_[j] + 1] "}: " v[j]
        }
        if (k > prime) elenco = elenco "; " k - prime " other pairs: " resto
        print "| " g " | " fissa[g] " | " appresi[g] + 0 " | " (k ? elenco : "-") " | " separabili[g] + 0 " |"
      }
    }' "$1"
}

# testo_nascoste FILE: table (e) with its heading and what it shows.
testo_nascoste() {
  echo "### What the hidden units become, $SEMI seeds"
  echo
  echo "\`net_trainer\` on each gate from its fixed start and, with \`--seed N\`, from the random starts of seeds 1 to $SEMI: for each run that learns its gate, the functions of two inputs that p_ext_1 and p_ext_2 compute at its end (their truth tables, with the report's weights), as \`--view units\` names them. A single unit draws one straight line, so it can compute only the 14 functions that one line separates (all but XOR and XNOR); the last column counts the pairs made of two such gates. The output unit reads its two inputs' outputs themselves, not their predictions, so even a pair such as {FALSE, TRUE} (each output on one side of 0.5 at all four samples, yet different from sample to sample) can carry the gate. A pair in braces is unordered; the eight most frequent pairs are named, most frequent first."
  echo
  tabella_nascoste "$1"
}
export -f funzioni_nascoste
export BUILD

# fai_nascoste [FILE [GATE...]]: table (e) into FILE, or into docs/nascoste.md and the README.
fai_nascoste() {
  local destinazione=${1:-$DOCS/nascoste.md} righe porta
  porte_nascoste=("${@:2}")
  [ ${#porte_nascoste[@]} -gt 0 ] || porte_nascoste=("${nomi_porte[@]}")
  echo "nascoste: $SEMI seeds and the fixed start x ${#porte_nascoste[@]} gates" >&2
  righe=$(mktemp)
  for porta in "${porte_nascoste[@]}"; do
    echo "$porta"
    seq 1 "$SEMI" | sed "s/^/$porta /"
  done | xargs -P "$PARALLELI" -L 1 bash -c 'funzioni_nascoste "$@"' _ >"$righe"
  if [ "$(wc -l <"$righe")" -ne $((${#porte_nascoste[@]} * (SEMI + 1))) ]; then
    echo "tabelle.sh: some net_trainer runs gave no line" >&2
    rm -f "$righe"
    exit 1
  fi
  testo_nascoste "$righe" >"$destinazione"
  rm -f "$righe"
  [ $# -gt 0 ] || sostituisci_sezione nascoste "$RADICE/README.md" <"$destinazione"
  cat "$destinazione"
}

if [ "${argomenti[0]:-}" = nascoste ]; then
  fai_nascoste "${argomenti[@]:1}"
  exit 0
fi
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
fai_nascoste
