#!/usr/bin/env bash
# Regenerates every picture in docs/ from real runs under Xvfb:
#   docs/unit_classifier.png, net_classifier.png, unit_trainer.png, net_trainer.png: each
#   program's final window while it waits for its key (800x600 at (0,0) of the screen);
#   docs/unit_trainer.gif: a unit_trainer replay, every frame held on screen by a preloaded pause
#   while it is grabbed, for the first seed whose run needs some 8 to 20 epochs;
#   docs/net_classifier_XOR.png: net_classifier built for XOR, its shipped weights over XOR's scene;
#   docs/porte/TRAINER_GATE.png: the last replay frame of net_trainer for each of the six gates
#   and of unit_trainer (seed $SEME_PORTE) for each gate it learns, with the README's gallery (a
#   picture that is the trainer's own docs/TRAINER.png is not stored twice);
#   docs/net_trainer_XOR.gif: net_trainer learning XOR, the frames of every $PASSO_GIF-th epoch
#   and the last one, held the same way.
# Nothing is sampled in time, so every run gives the same bytes, on a loaded machine too.
# With arguments it makes one gallery picture only, from the trainers already built in
# $PERCETTRONI_BUILD_DOCS (or build-docs):
#   scripts/immagini.sh unit_trainer|net_trainer GATE FILE.png
set -euo pipefail
SEME_PORTE=1
PASSO_GIF=50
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
  varianti=()
  for porta in "${porte[@]}"; do varianti+=("unit_trainer_porta_$porta" "net_trainer_porta_$porta"); done
  costruisci unit_trainer net_trainer unit_classifier net_classifier "${varianti[@]}"
  # net_classifier built for XOR as ./run.sh net_classifier XOR builds it.
  cmake -S "$RADICE" -B "$BUILD-porta-XOR" -DPERCETTRONI_PORTA=XOR -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$BUILD-porta-XOR" --parallel 4 --target net_classifier >/dev/null
fi
DATI=$(mktemp -d)
trap 'rm -rf "$DATI"; kill "${XVFB_PID:-}" 2>/dev/null || true' EXIT
avvia_xvfb

# cattura FILE: the 800x600 window at the top left of the screen as a PNG.
cattura() {
  xwd -root -silent | convert xwd:- -crop 800x600+0+0 +repage -strip "$1"
}

# identiche A B: true when two pictures have the same pixels.
identiche() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = "0" ]; }

# attendi_attesa OUT PID: waits until the program has flushed its output (it does so just
# before its key wait) and the window has stopped changing.
attendi_attesa() {
  local uscita=$1 pid=$2 prima=$DATI/prima.png dopo=$DATI/dopo.png
  for _ in $(seq 1 600); do
    kill -0 "$pid" 2>/dev/null || { echo "the program ended before its key wait" >&2; return 1; }
    if grep -q -e '^Inputs' -e '^Percettron' "$uscita" 2>/dev/null; then
      cattura "$prima"
      sleep 0.4
      cattura "$dopo"
      identiche "$prima" "$dopo" && return 0
    fi
    sleep 0.1
  done
  echo "the window never settled" >&2
  return 1
}

# ritratto PROGRAM PNG [SEED]: the program's final window, then the key that ends it; its
# trace stays in $DATI/PROGRAM.txt. PROGRAM is a path or a name in $BUILD/bin.
ritratto() {
  local programma=$1 png=$2 seme=${3:-1}
  [[ $programma == */* ]] || programma=$BUILD/bin/$programma
  local uscita=$DATI/${programma##*/}.txt
  PERCETTRONI_TEMPO=$seme LD_PRELOAD=$SEME "$programma" </dev/null >"$uscita" &
  local pid=$!
  attendi_attesa "$uscita" "$pid"
  cp "$DATI/dopo.png" "$png"
  xdotool mousemove 400 300 key space
  wait "$pid"
  echo "$png" >&2
}

# epoche SEED: the epochs that the shipped unit_trainer needs with that seed.
epoche() {
  PERCETTRONI_TEMPO=$1 PERCETTRONI_PAUSA=fine LD_PRELOAD="$SEME $FERMA" "$BUILD/bin/unit_trainer" </dev/null \
    | awk '/^Epoche necessarie:/ { print $3 }'
}

# attendi_quiete PNG: the window once two grabs 0.2 s apart agree, as PNG.
attendi_quiete() {
  local prima=$DATI/quiete.png
  for _ in $(seq 1 100); do
    cattura "$prima"
    sleep 0.2
    cattura "$1"
    identiche "$prima" "$1" && return 0
  done
  echo "the window never settled" >&2
  return 1
}

# epoche_porta TRAINER GATE: the epochs its run needs (seed $SEME_PORTE), empty when it
# exhausts them; the run stops at its first replay pause.
epoche_porta() {
  PERCETTRONI_TEMPO=$SEME_PORTE PERCETTRONI_PAUSA=fine LD_PRELOAD="$SEME $FERMA" "$BUILD/test-bin/$1_porta_$2" </dev/null \
    | awk '/^Epoche necessarie:/ { print $3 }'
}

# ritratto_porta TRAINER GATE PNG: the trainer's last replay frame for that gate (seed
# $SEME_PORTE), from its test-only build for the gate.
ritratto_porta() {
  ritratto "$BUILD/test-bin/$1_porta_$2" "$3" "$SEME_PORTE"
}

# filma PROGRAM SEED FOLDER PAUSE...: runs the trainer and, at each listed replay pause (pause k
# follows frame k), holds it while the frame is grabbed as FOLDER/0000k.png; then the key that
# ends it, its final window in $DATI/dopo.png. The fifos are kept open both ways here, so neither
# side blocks on opening them.
filma() {
  local programma=$1 seme=$2 cartella=$3 k n
  shift 3
  mkdir -p "$cartella"
  rm -f "$DATI/pronto" "$DATI/vai"
  mkfifo "$DATI/pronto" "$DATI/vai"
  exec 3<>"$DATI/pronto" 4<>"$DATI/vai"
  PERCETTRONI_TEMPO=$seme PERCETTRONI_SOSTE="$*" PERCETTRONI_SOSTA=$DATI \
    LD_PRELOAD="$SEME $SOSTA" "$programma" </dev/null >"$DATI/film.txt" &
  local pid=$!
  for k in "$@"; do
    read -r -t 300 n <&3 || { echo "${programma##*/} never reached frame $k" >&2; exit 1; }
    [ "$n" = "$k" ] || { echo "${programma##*/} held frame $n, not $k" >&2; exit 1; }
    attendi_quiete "$cartella/$(printf '%05d' "$k").png"
    echo >&4
  done
  attendi_attesa "$DATI/film.txt" "$pid"
  xdotool mousemove 400 300 key space
  wait "$pid"
  exec 3>&- 4>&-
}

if [ ${#argomenti[@]} -eq 3 ]; then
  case "${argomenti[0]}" in
    unit_trainer|net_trainer) ;;
    *) echo "immagini.sh: no gallery picture for ${argomenti[0]}" >&2; exit 2 ;;
  esac
  ritratto_porta "${argomenti[0]}" "${argomenti[1]^^}" "${argomenti[2]}"
  exit 0
fi
mkdir -p "$DOCS/porte"

seme_gif=""
for seme in $(seq 1 500); do
  n=$(epoche "$seme")
  if [ -n "$n" ] && [ "$n" -ge 8 ] && [ "$n" -le 20 ]; then
    seme_gif=$seme
    break
  fi
done
[ -n "$seme_gif" ] || { echo "no seed with 8 to 20 epochs" >&2; exit 1; }
echo "unit_trainer seed $seme_gif: $n epochs" >&2

ritratto unit_classifier "$DOCS/unit_classifier.png"
ritratto net_classifier "$DOCS/net_classifier.png"
ritratto net_trainer "$DOCS/net_trainer.png"
ritratto unit_trainer "$DOCS/unit_trainer.png" "$seme_gif"
ritratto "$BUILD-porta-XOR/bin/net_classifier" "$DOCS/net_classifier_XOR.png"

# The animation: every frame of the replay (100 ms each), and the final window when it differs
# from the last frame.
fotogrammi=$DATI/fotogrammi
filma "$BUILD/bin/unit_trainer" "$seme_gif" "$fotogrammi" $(seq 1 "$n")
tenuti=("$fotogrammi"/*.png)
cp "$DATI/dopo.png" "$DATI/finale.png"
if ! identiche "${tenuti[-1]}" "$DATI/finale.png"; then
  tenuti+=("$DATI/finale.png")
fi
echo "unit_trainer.gif: ${#tenuti[@]} frames for $n epochs" >&2
convert -loop 0 -delay 10 "${tenuti[@]:0:${#tenuti[@]}-1}" -delay 250 "${tenuti[-1]}" \
  -layers Optimize -strip "$DOCS/unit_trainer.gif"
echo "$DOCS/unit_trainer.gif" >&2

# The gallery: each trainer on each gate, and its table in the README.
righe_galleria=()
for porta in "${porte[@]}"; do
  celle=()
  for allenatore in unit_trainer net_trainer; do
    png=docs/porte/${allenatore}_$porta.png
    n=$(epoche_porta "$allenatore" "$porta")
    if [ -z "$n" ]; then
      rm -f "$RADICE/$png"
      celle+=("no picture: the unit exhausts its 10,000 epochs and draws no replay")
      continue
    fi
    ritratto_porta "$allenatore" "$porta" "$RADICE/$png"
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

# net_trainer learning XOR: the frames of epochs 1, $PASSO_GIF, 2x$PASSO_GIF, ... and the last,
# each grabbed while the preloaded pause holds it; the fifos are kept open both ways here, so
# neither side blocks on opening them.
epoche_xor=$(epoche_porta net_trainer XOR)
[ -n "$epoche_xor" ] || { echo "net_trainer did not learn XOR" >&2; exit 1; }
soste=(1)
for ((k = PASSO_GIF; k < epoche_xor; k += PASSO_GIF)); do soste+=("$k"); done
soste+=("$epoche_xor")
filma "$BUILD/test-bin/net_trainer_porta_XOR" "$SEME_PORTE" "$DATI/film" "${soste[@]}"
fotogrammi=("$DATI/film"/*.png)
convert -loop 0 -delay 20 "${fotogrammi[@]:0:${#fotogrammi[@]}-1}" -delay 300 "${fotogrammi[-1]}" \
  -layers Optimize -strip "$DOCS/net_trainer_XOR.gif"
echo "$DOCS/net_trainer_XOR.gif: ${#fotogrammi[@]} frames for $epoche_xor epochs" >&2
