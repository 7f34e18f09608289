#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a plain build (build/) and once
# under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/); then the static checks, the
# package built twice in other folders (same bytes), and each program's full run under valgrind.
# Each test that needs a screen starts its own Xvfb.
# Warnings are errors in every build made here. Beside the runs, a Release build with g++
# (build-release/) and a build with clang++ (build-clang/) are compiled, not run.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/pacchetti.sh
scripts/dipendenze.sh "${PACCHETTI_BUILD[@]}" "${PACCHETTI_TEST[@]}"

jobs=$(nproc)
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

run_build() {
  local dir=$1
  shift
  echo "== $dir"
  cmake -S . -B "$dir" -DPERCETTRONI_TESTS=ON -DPERCETTRONI_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" --parallel "$jobs" >/dev/null
  ctest --test-dir "$dir" --output-on-failure --no-tests=error --parallel "$jobs"
  # Reached only when every test passed (set -e).
  passati=$((passati + $(ctest --test-dir "$dir" -N | sed -n 's/^Total Tests: //p')))
}

# Compiles a build with its tests, at low priority beside the test runs; its output is shown
# only when it fails.
compile_only() {
  local dir=$1
  shift
  mkdir -p "$dir"
  if ! { cmake -S . -B "$dir" -DPERCETTRONI_TESTS=ON -DPERCETTRONI_WERROR=ON "$@" &&
    nice -n 10 cmake --build "$dir" --parallel "$jobs"; } >"$dir/compile.log" 2>&1; then
    echo "== $dir: FAILED" >&2
    cat "$dir/compile.log" >&2
    return 1
  fi
  echo "== $dir: compiled"
}

passati=0

run_build build -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
# The optimiser finds warnings of its own, and Debian's clang lags behind g++ in C++20.
compile_only build-release -DCMAKE_BUILD_TYPE=Release &
release=$!
compile_only build-clang -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ &
clang=$!
scripts/controlli.sh build
echo "== reproducible package"
scripts/riproducibile.sh
run_build build-asan -DPERCETTRONI_SANITIZE=ON
scripts/valgrind.sh
wait "$release"
wait "$clang"
echo "percettroni: $passati passed, 0 failed"
