#!/usr/bin/env bash
# Runs each program's full run under valgrind's memcheck in a private Xvfb and fails on any
# invalid read or write, use of an uninitialised value, or definitely lost block. A key press
# is sent as soon as the window can take it; it stays in the keyboard buffer until the final
# wait. Builds a plain (non-sanitized) build of its own in build-valgrind/.
# Without valgrind it says so and skips.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v valgrind >/dev/null 2>&1; then
  echo "valgrind: not installed, memcheck runs skipped"
  exit 0
fi

dir=build-valgrind
cmake -S . -B "$dir" -DBUILD_TESTING=OFF -DPERCETTRONI_SANITIZE=OFF >/dev/null
cmake --build "$dir" --parallel "$(nproc)" >/dev/null

source scripts/xvfb.sh
avvia_xvfb

lavoro=$(mktemp -d /tmp/percettroni-valgrind-XXXXXX)
trap 'kill "$XVFB_PID" 2>/dev/null || true; rm -rf "$lavoro"' EXIT

# A program under memcheck that takes longer than this is taken as hung.
limite_secondi=240
esito=0

# What each full run must have printed by its end: the classifiers one line per point, the
# trainers the number of epochs they needed.
atteso() {
  case $1 in
    unit_classifier|net_classifier) echo "previsione" ;;
    *) echo "Epoche necessarie" ;;
  esac
}

esegui() {
  local nome=$1 log="$lavoro/$1.log" out="$lavoro/$1.out" pid stato inizio
  inizio=$SECONDS
  valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
    --errors-for-leak-kinds=definite --show-leak-kinds=definite,indirect --track-origins=yes \
    --suppressions=tests/valgrind.supp --log-file="$log" \
    "$dir/bin/$nome" >"$out" 2>"$lavoro/$nome.err" &
  pid=$!
  # Keys until it ends: the first one that reaches the window waits in the buffer.
  while kill -0 "$pid" 2>/dev/null; do
    if (( SECONDS - inizio > limite_secondi )); then
      echo "valgrind: $nome still running after ${limite_secondi}s, stopped" >&2
      kill -KILL "$pid" 2>/dev/null || true
      break
    fi
    xdotool mousemove 400 300 key space >/dev/null 2>&1 || true
    sleep 0.5
  done
  stato=0
  wait "$pid" || stato=$?

  local errori definiti indiretti
  errori=$(sed -n 's/.*ERROR SUMMARY: \([0-9,]*\) errors.*/\1/p' "$log" | tail -n 1)
  definiti=$(sed -n 's/.*definitely lost: \([0-9,]* bytes in [0-9,]* blocks\).*/\1/p' "$log" | tail -n 1)
  indiretti=$(sed -n 's/.*indirectly lost: \([0-9,]* bytes in [0-9,]* blocks\).*/\1/p' "$log" | tail -n 1)
  printf '%-16s status %-3s errors %-4s definitely lost %-22s indirectly lost %-22s %ss\n' \
    "$nome" "$stato" "${errori:-?}" "${definiti:-0 bytes in 0 blocks}" \
    "${indiretti:-0 bytes in 0 blocks}" "$((SECONDS - inizio))"
  if [ "$stato" -ne 0 ] || [ "${errori:-?}" != "0" ] || ! grep -q "$(atteso "$nome")" "$out"; then
    echo "valgrind: $nome FAILED; its report:" >&2
    cat "$log" >&2
    sed -n '1,20p' "$lavoro/$nome.err" >&2
    esito=1
  fi
}

echo "== valgrind memcheck"
for nome in unit_trainer net_trainer unit_classifier net_classifier; do
  esegui "$nome"
done
exit "$esito"
