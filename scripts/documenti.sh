# What scripts/tabelle.sh and scripts/immagini.sh share: the build in build-docs (or in
# $PERCETTRONI_BUILD_DOCS, a build made elsewhere), the preloaded helpers that fix a run's seed,
# stop it or hold its replay.
# shellcheck shell=bash disable=SC2034  # the sourcing scripts use these names
RADICE=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${PERCETTRONI_BUILD_DOCS:-$RADICE/build-docs}
DOCS=$RADICE/docs

# shellcheck source=scripts/pacchetti.sh
source "$RADICE/scripts/pacchetti.sh"
# shellcheck source=scripts/xvfb.sh
source "$RADICE/scripts/xvfb.sh"
# shellcheck source=scripts/sezioni.sh
source "$RADICE/scripts/sezioni.sh"
"$RADICE/scripts/dipendenze.sh" "${PACCHETTI_BUILD[@]}" "${PACCHETTI_TEST[@]}" "$@"

# The shim that fixes time(), hence the seed, to $PERCETTRONI_TEMPO.
SEME=$BUILD/tests/libtempo_fisso.so
# The shim that ends a trainer at its first replay pause, its report already written.
FERMA=$BUILD/strumenti/libferma_pausa.so
# The shim that holds chosen replay frames on screen until they are grabbed.
SOSTA=$BUILD/strumenti/libsosta.so

# costruisci TARGET...: the project's targets (tests on, for the test-only variants and the
# clock shim) and the stopping and holding shims.
costruisci() {
  cmake -S "$RADICE" -B "$BUILD" -DBUILD_TESTING=ON >/dev/null
  cmake --build "$BUILD" --parallel 4 --target tempo_fisso "$@" >/dev/null
  mkdir -p "$BUILD/strumenti"
  g++ -std=c++20 -O2 -Wall -Wextra -shared -fPIC -o "$FERMA" "$RADICE/bench/ferma_pausa.cpp" -ldl
  g++ -std=c++20 -O2 -Wall -Wextra -shared -fPIC -o "$SOSTA" "$RADICE/scripts/sosta.cpp" -ldl
}
