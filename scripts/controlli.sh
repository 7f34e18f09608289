#!/usr/bin/env bash
# Static checks: every C and C++ file as .clang-format lays it out, and the library and the
# programs free of .clang-tidy's warnings. Fails on the first new finding.
# Usage: scripts/controlli.sh BUILD_DIR   (a configured build with compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/controlli.sh BUILD_DIR}

echo "== clang-format"
git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format --dry-run --Werror

echo "== clang-tidy"
# A finding makes clang-tidy fail as well: the log below shows it either way.
tidy=0
git ls-files 'core/*.cpp' 'report/*.cpp' 'view/*.cpp' 'files/*.cpp' 'process/*.cpp' 'runner/*.cpp' 'programs/*.cpp' |
  xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet 2>&1 |
  { grep -v ' warnings generated\.$' || true; } >"$build/clang-tidy.log" || tidy=$?
if [ -s "$build/clang-tidy.log" ] || [ "$tidy" -ne 0 ]; then
  cat "$build/clang-tidy.log"
  exit 1
fi
echo "no findings"
