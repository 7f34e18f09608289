#!/usr/bin/env bash
# Makes every picture and film in docs/ with the programs' own --save and --film, from runs with
# fixed seeds and no window (no X server, no screenshot):
#   docs/unit_classifier.png, net_classifier.png, unit_trainer.png, net_trainer.png: each
#   program's final picture, the one its window shows while it waits for its key;
#   docs/unit_trainer.gif: the film of a unit_trainer replay (100 ms a frame), for the first seed
#   whose run needs some 8 to 20 epochs, with docs/unit_trainer.png its last frame;
#   docs/net_classifier_XOR.png: net_classifier's shipped weights over XOR's scene;
#   docs/porte/TRAINER_GATE.png: the last replay frame of net_trainer for each of the six gates
#   and of unit_trainer (seed $SEME_PORTE) for each gate it learns, with the README's gallery (a
#   picture that is the trainer's own docs/TRAINER.png is not stored twice);
#   docs/net_trainer_XOR.gif: the film of net_trainer learning XOR, replayed at $PAUSA_XOR ms a
#   frame, so that it shows every epoch that falls on a 20 ms step;
#   docs/viste/: the other views of the lesson (--view): the XOR network's last frame and film
#   in the hidden plane and in the two planes side by side, its last frame in the units' panels,
#   its learning curve and unit_trainer's on OR (seed $SEME_PORTE), and net_classifier's XOR
#   points in the hidden plane; unit_trainer's OR film with --explain and --shade, the XOR
#   network's last frame in the fitted hidden plane with --explain, and its curve with --explain
#   in English;
#   docs/lezione/: the lesson's other pictures (the shade, the curve of a failure, step 3's weights
#   in net_classifier, a curve at --rate 100, step 3's units' panels at epochs 0 and 1120, frames
#   of their film).
# The same programs give the same bytes, every time.
# With arguments it makes one gallery picture only, from the trainers already built in
# $PERCETTRONI_BUILD_DOCS (or build-docs):
#   scripts/immagini.sh unit_trainer|net_trainer GATE FILE.png
set -euo pipefail
SEME_PORTE=1
PAUSA_XOR=2
porte=(AND OR XOR NAND NOR XNOR)
if [ $# -ne 0 ] && [ $# -ne 3 ]; then
  echo "usage: scripts/immagini.sh [unit_trainer|net_trainer GATE FILE.png]" >&2
  exit 2
fi
# The sourced file would take the arguments for extra packages to install.
argomenti=("$@")
set --
# shellcheck source=scripts/documenti.sh
source "$(dirname "$0")/documenti.sh"
if [ ${#argomenti[@]} -eq 0 ]; then
  costruisci unit_trainer net_trainer unit_classifier net_classifier
fi

# esegui PROGRAM OPTION...: one run with no window, its trace thrown away; the epochs it needed
# on stdout (nothing for a run that exhausts them or does not train).
esegui() {
  local programma=$1
  shift
  "$BUILD/bin/$programma" --no-window "$@" </dev/null | awk '/^Epoche necessarie:/ { print $3 }'
}

# ritratto_porta TRAINER GATE PNG: the trainer's last replay frame for that gate (seed
# $SEME_PORTE where it takes one); the epochs it needed on stdout, nothing when it exhausts them.
ritratto_porta() {
  local seme=()
  [ "$1" = unit_trainer ] && seme=(--seed "$SEME_PORTE")
  esegui "$1" --gate "$2" "${seme[@]}" --save "$3" 2>/dev/null || true
}

if [ ${#argomenti[@]} -eq 3 ]; then
  case "${argomenti[0]}" in
    unit_trainer|net_trainer) ;;
    *) echo "immagini.sh: no gallery picture for ${argomenti[0]}" >&2; exit 2 ;;
  esac
  n=$(ritratto_porta "${argomenti[0]}" "${argomenti[1]^^}" "${argomenti[2]}")
  [ -n "$n" ] || { echo "immagini.sh: ${argomenti[0]} does not learn ${argomenti[1]}" >&2; exit 1; }
  exit 0
fi
mkdir -p "$DOCS/porte"

seme_gif=""
for seme in $(seq 1 500); do
  n=$(esegui unit_trainer --seed "$seme")
  if [ -n "$n" ] && [ "$n" -ge 8 ] && [ "$n" -le 20 ]; then
    seme_gif=$seme
    break
  fi
done
[ -n "$seme_gif" ] || { echo "no seed with 8 to 20 epochs" >&2; exit 1; }
echo "unit_trainer seed $seme_gif: $n epochs" >&2

esegui unit_classifier --seed 1 --save "$DOCS/unit_classifier.png" >/dev/null
esegui net_classifier --seed 1 --save "$DOCS/net_classifier.png" >/dev/null
esegui net_trainer --save "$DOCS/net_trainer.png" >/dev/null
esegui unit_trainer --seed "$seme_gif" --save "$DOCS/unit_trainer.png" --film "$DOCS/unit_trainer.gif" >/dev/null
esegui net_classifier --gate XOR --seed 1 --save "$DOCS/net_classifier_XOR.png" >/dev/null
echo "$DOCS: the programs' pictures, unit_trainer.gif" >&2

# The gallery: each trainer on each gate, and its table in the README.
righe_galleria=()
for porta in "${porte[@]}"; do
  celle=()
  for allenatore in unit_trainer net_trainer; do
    png=docs/porte/${allenatore}_$porta.png
    n=$(ritratto_porta "$allenatore" "$porta" "$RADICE/$png")
    if [ -z "$n" ]; then
      rm -f "$RADICE/$png"
      celle+=("no picture: the unit exhausts its 10,000 epochs and draws no replay")
      continue
    fi
    if cmp -s "$RADICE/$png" "$DOCS/$allenatore.png"; then
      rm "$RADICE/$png"
      png=docs/$allenatore.png
    fi
    parola=epochs
    [ "$n" -eq 1 ] && parola=epoch
    celle+=("<img src=\"$png\" width=\"200\" alt=\"$allenatore $porta\"><br>$n $parola")
  done
  righe_galleria+=("| **$porta** | ${celle[0]} | ${celle[1]} |")
done
{
  echo "| Gate | \`unit_trainer\`, seed $SEME_PORTE | \`net_trainer\` |"
  echo "|---|---|---|"
  printf '%s\n' "${righe_galleria[@]}"
} | sostituisci_sezione galleria "$RADICE/README.md"
echo "README.md: gallery" >&2

n=$(esegui net_trainer --gate XOR --pause "$PAUSA_XOR" --film "$DOCS/net_trainer_XOR.gif")
[ -n "$n" ] || { echo "net_trainer did not learn XOR" >&2; exit 1; }
echo "$DOCS/net_trainer_XOR.gif: $n epochs at $PAUSA_XOR ms a frame" >&2

mkdir -p "$DOCS/viste"
esegui net_trainer --gate XOR --view hidden --save "$DOCS/viste/net_trainer_XOR_nascosto.png" >/dev/null
esegui net_trainer --gate XOR --view hidden --pause "$PAUSA_XOR" --film "$DOCS/viste/net_trainer_XOR_nascosto.gif" >/dev/null
esegui net_trainer --gate XOR --view planes --save "$DOCS/viste/net_trainer_XOR_piani.png" >/dev/null
esegui net_trainer --gate XOR --view planes --pause "$PAUSA_XOR" --film "$DOCS/viste/net_trainer_XOR_piani.gif" >/dev/null
esegui net_trainer --gate XOR --view units --save "$DOCS/viste/net_trainer_XOR_unita.png" >/dev/null
esegui net_trainer --gate XOR --view curve --save "$DOCS/viste/net_trainer_XOR_curva.png" >/dev/null
esegui unit_trainer --gate OR --seed "$SEME_PORTE" --view curve --save "$DOCS/viste/unit_trainer_OR_curva.png" >/dev/null
esegui net_classifier --gate XOR --seed 1 --view hidden --save "$DOCS/viste/net_classifier_XOR_nascosto.png" >/dev/null
echo "$DOCS/viste: the hidden plane, the two planes and the learning curves" >&2
esegui unit_trainer --gate OR --seed "$SEME_PORTE" --explain --shade --pause 500 \
  --film "$DOCS/viste/unit_trainer_OR_spiegato.gif" >/dev/null
esegui net_trainer --gate XOR --view hidden --fit --explain --save "$DOCS/viste/net_trainer_XOR_adattato.png" >/dev/null
# The window in English: the C locale's characters, the English catalogue.
LC_ALL=C.UTF-8 LANGUAGE=en esegui net_trainer --gate XOR --view curve --explain \
  --save "$DOCS/viste/net_trainer_XOR_curva_en.png" >/dev/null
echo "$DOCS/viste: --explain, --fit, the window in English" >&2

# The lesson's own pictures (docs/LESSON.md, docs/LEZIONE.md), beside those above that it shows
# too. A run that never learns its gate has a last frame only when its replay is filmed, so those
# films go to a scratch folder at a pace that keeps few of their frames.
mkdir -p "$DOCS/lezione"
scarti=$(mktemp -d)
trap 'rm -rf "$scarti"' EXIT
esegui unit_trainer --gate OR --seed "$SEME_PORTE" --shade --save "$DOCS/lezione/unit_trainer_OR_sfumato.png" >/dev/null
esegui unit_trainer --gate XOR --seed "$SEME_PORTE" --shade --pause 20 --film "$scarti/a.gif" \
  --save "$DOCS/lezione/unit_trainer_XOR_sfumato.png" 2>/dev/null >/dev/null
esegui unit_trainer --gate XOR --seed "$SEME_PORTE" --view curve --pause 20 --film "$scarti/b.gif" \
  --save "$DOCS/lezione/unit_trainer_XOR_curva.png" 2>/dev/null >/dev/null
"$BUILD/bin/net_trainer" --gate XOR --no-window >"$scarti/run.txt"
esegui net_classifier --weights "$scarti/run.txt" --seed 1 --save "$DOCS/lezione/net_classifier_regione.png" >/dev/null
esegui net_classifier --weights "$scarti/run.txt" --seed 1 --shade --save "$DOCS/lezione/net_classifier_regione_sfumata.png" >/dev/null
esegui unit_trainer --gate OR --seed "$SEME_PORTE" --rate 100 --view curve \
  --save "$DOCS/lezione/unit_trainer_OR_tasso_100_curva.png" >/dev/null
# Step 3's units' panels before the end: frames of the view's film at a 1 ms pace, whose frame j
# is epoch 20 j; each frame is written as a change over the one before, so ImageMagick builds it
# whole (-coalesce) and writes it with no time stamp, the same bytes every time.
esegui net_trainer --gate XOR --view units --pause 1 --film "$scarti/unita.gif" >/dev/null
fotogramma_del_film() {
  convert "$1[0-$2]" -coalesce +repage -delete "0--2" -strip -define png:exclude-chunks=date,time "$3"
}
fotogramma_del_film "$scarti/unita.gif" 0 "$DOCS/lezione/net_trainer_XOR_unita_0.png"
fotogramma_del_film "$scarti/unita.gif" 56 "$DOCS/lezione/net_trainer_XOR_unita_1120.png"
echo "$DOCS/lezione: the lesson's pictures" >&2
