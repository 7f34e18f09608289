#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a plain build (build/) and once
# under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/); then the static checks and
# each program's full run under valgrind. Each test that needs a screen starts its own Xvfb.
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
  cmake -S . -B "$dir" -DPERCETTRONI_TESTS=ON "$@" >/dev/null
  cmake --build "$dir" --parallel "$jobs" >/dev/null
  ctest --test-dir "$dir" --output-on-failure --no-tests=error --parallel "$jobs"
  # Reached only when every test passed (set -e).
  passati=$((passati + $(ctest --test-dir "$dir" -N | sed -n 's/^Total Tests: //p')))
}

passati=0

run_build build -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
scripts/controlli.sh build
run_build build-asan -DPERCETTRONI_SANITIZE=ON
scripts/valgrind.sh
echo "percettroni: $passati passed, 0 failed"
