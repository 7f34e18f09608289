#!/usr/bin/env bash
# Builds the Debian package twice from copies of these sources (the last commit with the working
# tree's changes on top) in folders of different names and lengths, one build after the other, and
# fails unless the two .deb files, and the programs that cmake --install puts in place, have the
# same bytes. When they differ, diffoscope (if installed) names the difference; else cmp and the
# two listings show where.
# Usage: scripts/riproducibile.sh
set -euo pipefail
RADICE=$(cd "$(dirname "$0")/.." && pwd)
cd "$RADICE"
BASE=$(mktemp -d)
trap 'rm -rf "$BASE"' EXIT

# copia FOLDER: a clone of the repository at its last commit, with the working tree's files over it.
copia() {
  git clone -q --shared --no-checkout "$RADICE" "$1"
  git -C "$1" checkout -q HEAD
  git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null | tar -C "$1" -xf -
}

# costruisci SOURCES BUILD: the package and an install of the build, made as the README says,
# with no time and no flags from outside; the output is shown only when a step fails.
costruisci() {
  local registro=$BASE/registro
  if ! (
    set -e
    unset SOURCE_DATE_EPOCH CFLAGS CXXFLAGS CPPFLAGS LDFLAGS
    cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
    nice cmake --build "$2" --parallel "$(nproc)"
    cd "$2"
    cpack -G DEB -B "$2/deb"
    DESTDIR="$2/radice" cmake --install "$2" --prefix /usr
  ) >"$registro" 2>&1; then
    cat "$registro" >&2
    return 1
  fi
}

uno=$BASE/uno
due=$BASE/seconda-copia-dei-sorgenti
copia "$uno"
costruisci "$uno" "$uno/build"
# The second copy is made later, so every file of it has other times, and builds elsewhere.
sleep 1
copia "$due"
costruisci "$due" "$BASE/altra-costruzione"

deb_uno=$(echo "$uno"/build/deb/*.deb)
deb_due=$(echo "$BASE"/altra-costruzione/deb/*.deb)
esito=0
confronta() {
  if cmp -s "$1" "$2"; then
    echo "same bytes: ${1##*/}"
    return 0
  fi
  echo "DIFFERENT: $1 $2" >&2
  if command -v diffoscope >/dev/null 2>&1; then
    diffoscope "$1" "$2" >&2 || true
  else
    cmp -l "$1" "$2" | head -20 >&2 || true
    if [[ $1 == *.deb ]]; then
      diff <(dpkg-deb -c "$1") <(dpkg-deb -c "$2") >&2 || true
      diff <(dpkg-deb -I "$1") <(dpkg-deb -I "$2") >&2 || true
    fi
  fi
  esito=1
}
confronta "$deb_uno" "$deb_due"
for programma in "$uno"/build/radice/usr/bin/*; do
  confronta "$programma" "$BASE/altra-costruzione/radice/usr/bin/${programma##*/}"
done
exit "$esito"
