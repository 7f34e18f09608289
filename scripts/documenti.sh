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

# The preloaded libraries (tests/precaricate/), built as targets of the project: the one that
# fixes time(), hence the seed, to $PERCETTRONI_TEMPO; and the one that, with
# PERCETTRONI_PAUSA=fine, ends a trainer at its first replay pause, its report already written,
# or, with PERCETTRONI_SOSTA and PERCETTRONI_SOSTE, holds chosen replay frames on screen until
# they are grabbed.
SEME=$BUILD/precaricate/libtempo_fisso.so
FERMA=$BUILD/precaricate/libpause_registrate.so
SOSTA=$FERMA

# costruisci TARGET...: the project's targets (tests on, for the test-only variants and the
# preloaded libraries).
costruisci() {
  cmake -S "$RADICE" -B "$BUILD" -DBUILD_TESTING=ON >/dev/null
  cmake --build "$BUILD" --parallel 4 --target tempo_fisso pause_registrate "$@" >/dev/null
}
