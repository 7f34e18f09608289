#!/usr/bin/env bash
# Renders the menu icon pacchetto/scrivania/percettroni.svg into the PNG sizes that the package
# installs in the hicolor theme (pacchetto/scrivania/percettroni-SIZE.png), without any time or
# name stored, so that the same SVG always gives the same bytes.
# Usage: scripts/icone.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/pacchetti.sh
scripts/dipendenze.sh librsvg2-bin imagemagick
for lato in 48 128 256; do
  rsvg-convert -w "$lato" -h "$lato" pacchetto/scrivania/percettroni.svg |
    convert png:- -strip "pacchetto/scrivania/percettroni-$lato.png"
  echo "pacchetto/scrivania/percettroni-$lato.png" >&2
done
