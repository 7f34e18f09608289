#!/usr/bin/env bash
# Regenerates every picture in docs/ from real runs under Xvfb:
#   docs/unit_classifier.png, net_classifier.png, unit_trainer.png, net_trainer.png: each
#   program's final window while it waits for its key (800x600 at (0,0) of the screen);
#   docs/unit_trainer.gif: a unit_trainer replay, assembled from frames captured while it runs,
#   for the first seed whose run needs some 8 to 20 epochs.
set -euo pipefail
# shellcheck source=scripts/documenti.sh
source "$(dirname "$0")/documenti.sh"
costruisci unit_trainer net_trainer unit_classifier net_classifier
DATI=$(mktemp -d)
trap 'rm -rf "$DATI"; kill "${XVFB_PID:-}" 2>/dev/null || true' EXIT
avvia_xvfb
mkdir -p "$DOCS"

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

# ritratto PROGRAM PNG [SEED]: the program's final window, then the key that ends it.
ritratto() {
  local programma=$1 png=$2 seme=${3:-1} uscita=$DATI/$1.txt
  PERCETTRONI_TEMPO=$seme LD_PRELOAD=$SEME "$BUILD/bin/$programma" </dev/null >"$uscita" &
  local pid=$!
  attendi_attesa "$uscita" "$pid"
  cp "$DATI/dopo.png" "$png"
  xdotool mousemove 400 300 key space
  wait "$pid"
  echo "$png" >&2
}

# epoche SEED: the epochs that the shipped unit_trainer needs with that seed.
epoche() {
  PERCETTRONI_TEMPO=$1 LD_PRELOAD="$SEME $FERMA" "$BUILD/bin/unit_trainer" </dev/null \
    | awk '/^Epoche necessarie:/ { print $3 }'
}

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

# The animation: screens grabbed back to back while the replay runs (100 ms a frame). A grab
# counts once its epoch number is drawn (the last mark of a frame, in red right of "Epoca:"),
# and only when it differs from the grab kept before it.
fotogrammi=$DATI/fotogrammi
mkdir -p "$fotogrammi"
uscita=$DATI/gif.txt
PERCETTRONI_TEMPO=$seme_gif LD_PRELOAD=$SEME "$BUILD/bin/unit_trainer" </dev/null >"$uscita" &
pid=$!
k=0
while kill -0 "$pid" 2>/dev/null && ! grep -q '^Percettron' "$uscita"; do
  xwd -root -silent >"$fotogrammi/$(printf '%05d' "$k").xwd"
  k=$((k + 1))
done
attendi_attesa "$uscita" "$pid"
xdotool mousemove 400 300 key space
wait "$pid"
tenuti=()
ultimo=""
for grezzo in "$fotogrammi"/*.xwd; do
  png=${grezzo%.xwd}.png
  convert "xwd:$grezzo" -crop 800x600+0+0 +repage -strip "$png"
  rossi=$(convert "$png" -crop 40x10+750+19 +repage -fuzz 1% -fill black +opaque '#ff0000' \
    -fill white -opaque '#ff0000' -format '%[fx:round(mean*w*h)]' info:)
  [ "$rossi" -gt 0 ] || continue
  if [ -n "$ultimo" ] && identiche "$ultimo" "$png"; then
    continue
  fi
  tenuti+=("$png")
  ultimo=$png
done
cp "$DATI/dopo.png" "$fotogrammi/finale.png"
if ! identiche "$ultimo" "$fotogrammi/finale.png"; then
  tenuti+=("$fotogrammi/finale.png")
fi
echo "unit_trainer.gif: ${#tenuti[@]} frames for $n epochs" >&2
convert -loop 0 -delay 10 "${tenuti[@]:0:${#tenuti[@]}-1}" -delay 250 "${tenuti[-1]}" \
  -layers Optimize -strip "$DOCS/unit_trainer.gif"
echo "$DOCS/unit_trainer.gif" >&2
