#!/usr/bin/env bash
# A user's build on a developer's machine: configures the `utente` preset (build-utente/) as if
# only the build packages (PACCHETTI_BUILD of scripts/pacchetti.sh) were installed, whatever else
# is, and builds it. pkg-config sees only the .pc files of those packages and of the modules they
# require; find_package finds none of the CMake packages that only the test packages bring. The
# configure must leave the tests and the benchmarks' tools out with a line that says what is
# missing, and build the programs.
# Usage: scripts/build_utente.sh
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/pacchetti.sh
source scripts/pacchetti.sh
build="build-utente"
moduli=$build/pkgconfig
rm -rf "$moduli"
mkdir -p "$moduli"

# The .pc files of the build packages, and then of every module they require, to the last one.
coda=()
for pacchetto in "${PACCHETTI_BUILD[@]}"; do
  while read -r file; do coda+=("$(basename "$file" .pc)"); done < <(dpkg -L "$pacchetto" | grep '\.pc$' || true)
done
while [ ${#coda[@]} -gt 0 ]; do
  modulo=${coda[0]}
  coda=("${coda[@]:1}")
  [ -e "$moduli/$modulo.pc" ] && continue
  ln -s "$(pkg-config --variable=pcfiledir "$modulo")/$modulo.pc" "$moduli/$modulo.pc"
  # "xcb >= 1.11.1, xau" names xcb and xau.
  for richiesto in $(pkg-config --print-requires --print-requires-private "$modulo" | awk '{ print $1 }'); do
    coda+=("$richiesto")
  done
done

# The CMake packages (their NameConfig.cmake or name-config.cmake) of the packages that only the
# tests need.
nascosti=()
for pacchetto in "${PACCHETTI_TEST[@]}"; do
  [[ " ${PACCHETTI_BUILD[*]} " == *" $pacchetto "* ]] && continue
  dpkg-query -W "$pacchetto" >/dev/null 2>&1 || continue
  while read -r nome; do
    nascosti+=("-DCMAKE_DISABLE_FIND_PACKAGE_$nome=ON")
  done < <(dpkg -L "$pacchetto" | sed -nE 's#.*/cmake/[^/]*/(.*)(Config|-config)\.cmake$#\1#p' | sort -u)
done

unset PKG_CONFIG_PATH
export PKG_CONFIG_LIBDIR=$PWD/$moduli
log=$build/configure.log
cmake --preset utente "${nascosti[@]}" >"$log"
if ! grep -q "percettroni: the tests and the benchmarks' tools are not built: missing " "$log"; then
  echo "build_utente.sh: the configure did not say that the tests are left out" >&2
  cat "$log" >&2
  exit 1
fi
cmake --build --preset utente --parallel "$(nproc)" >/dev/null
