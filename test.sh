#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a plain build (build/) and once
# under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/); then the static checks, the
# package built twice in other folders (same bytes), and each program's full run under valgrind.
# Each test that needs a screen starts its own Xvfb.
# Warnings are errors in every build made here. Beside the runs, a Release build with g++
# (build-release/) and an optimised, fortified build with clang++ (build-clang/) are compiled with
# their tests, not run, and so is a user's build that sees only the build packages (build-utente/,
# scripts/build_utente.sh). The builds are the presets of CMakePresets.json: plain, sanitizers,
# release, clang and utente.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/pacchetti.sh
scripts/dipendenze.sh "${PACCHETTI_BUILD[@]}" "${PACCHETTI_TEST[@]}"

jobs=$(nproc)
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

# Configures and compiles a build in the foreground, with every core.
compila() {
  local preset=$1
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --parallel "$jobs" >/dev/null
}

# Runs a compiled build's tests and counts them.
prova() {
  local preset=$1
  echo "== $preset: tests"
  ctest --preset "$preset" --parallel "$jobs"
  # Reached only when every test passed (set -e).
  passati=$((passati + $(ctest --preset "$preset" -N | sed -n 's/^Total Tests: //p')))
}

# Runs a command at low priority beside the test runs, its output shown only when it fails.
in_disparte() {
  local nome=$1 log
  shift
  log=$(mktemp)
  if ! nice -n 10 "$@" >"$log" 2>&1; then
    echo "== $nome: FAILED" >&2
    cat "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
  echo "== $nome: compiled"
}

# Compiles a build with its tests, beside the test runs.
compile_only() {
  # shellcheck disable=SC2016  # expanded by the inner shell
  in_disparte "$1" sh -c 'cmake --preset "$1" && cmake --build --preset "$1" --parallel "$2"' sh "$1" "$jobs"
}

passati=0

compila plain
# The benchmarks' tools are built only when a bench script asks for them: compiled here too, so
# that a change to the layers below cannot break them unseen.
cmake --build --preset plain --target bench_tutti --parallel "$jobs" >/dev/null
# The sanitizers' build compiles while the plain tests, which mostly wait on their windows, run.
compile_only sanitizers &
sanitizers=$!
prova plain
scripts/controlli.sh build
wait "$sanitizers"
# The optimiser finds warnings of its own, and Debian's clang lags behind g++ in C++20.
compile_only release &
release=$!
compile_only clang &
clang=$!
in_disparte utente scripts/build_utente.sh &
utente=$!
echo "== reproducible package"
scripts/riproducibile.sh
prova sanitizers
scripts/valgrind.sh
wait "$release"
wait "$clang"
wait "$utente"
echo "percettroni: $passati passed, 0 failed"
