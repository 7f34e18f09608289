# What the benchmark scripts share: the build, the measuring tools, medians and the report file.
# shellcheck shell=bash disable=SC2034  # the sourcing scripts use these names
RADICE=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$RADICE/build-bench
STRUMENTI=$BUILD/strumenti
RAPPORTO=$RADICE/docs/BENCHMARKS.md
GIRI=${GIRI:-21}

# shellcheck source=scripts/pacchetti.sh
source "$RADICE/scripts/pacchetti.sh"
# shellcheck source=scripts/xvfb.sh
source "$RADICE/scripts/xvfb.sh"
# shellcheck source=scripts/sezioni.sh
source "$RADICE/scripts/sezioni.sh"
"$RADICE/scripts/dipendenze.sh" "${PACCHETTI_BUILD[@]}" "${PACCHETTI_TEST[@]}"

# The preloaded libraries (tests/precaricate/), built as targets of the project.
PRECARICATE=$BUILD/precaricate
# With PERCETTRONI_ATTESA_FINE set, the final key wait ends the run with status 0: a run is
# timed from start until it sits in that wait.
ATTESA_SEGNALATA=$PRECARICATE/libattesa_segnalata.so
# With PERCETTRONI_PAUSA=fine, the main thread's first pause (the one after the first replay
# frame) ends the run, its report already written.
PAUSE_REGISTRATE=$PRECARICATE/libpause_registrate.so
# time() fixed to $PERCETTRONI_TEMPO.
TEMPO_FISSO=$PRECARICATE/libtempo_fisso.so

# Builds the named project targets (tests on, for the test-only variants and the preloaded
# libraries) and the bench's own tools, all through CMake with the project's flags.
costruisci() {
  cmake -S "$RADICE" -B "$BUILD" -DBUILD_TESTING=ON >/dev/null
  cmake --build "$BUILD" --parallel 4 --target bench_strumenti tempo_fisso pause_registrate attesa_segnalata \
    "$@" >/dev/null
  mkdir -p "$STRUMENTI"
}

# misura NAME [misura options] -- COMMAND...: one run, its "wall cpu maxrss" appended to
# $DATI/NAME.
misura() {
  local nome=$1
  shift
  "$STRUMENTI/misura" "$@" >>"$DATI/$nome"
}

# colonna NAME N: field N (1 wall, 2 cpu, 3 maxrss) of every run of NAME, one a line.
colonna() { awk -v n="$2" '{ print $n }' "$DATI/$1"; }

# mediana: the median of the numbers on standard input.
mediana() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# med NAME N: the median of field N of NAME.
med() { colonna "$1" "$2" | mediana; }

# ms SECONDS: the value in milliseconds with one decimal.
ms() { awk -v s="$1" 'BEGIN { printf "%.1f", s * 1000 }'; }

# mb KIB: the value in MiB with one decimal.
mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

# per_giro EXPR NAME...: EXPR evaluated by awk on each round, with a, b, c, d, e the wall times
# of the named series in that round, a1... their CPU times and a2... their peak memory (KiB);
# prints one value a line.
per_giro() {
  local espressione=$1
  shift
  local file=()
  local nome
  for nome in "$@"; do file+=("$DATI/$nome"); done
  paste -d' ' "${file[@]}" | awk -v n=$# "{
    a = \$1; a1 = \$2; a2 = \$3; b = \$4; b1 = \$5; b2 = \$6; c = \$7; c1 = \$8; c2 = \$9
    d = \$10; d1 = \$11; d2 = \$12; e = \$13; e1 = \$14; e2 = \$15
    print $espressione }"
}

# macchina: one line naming the machine and the moment of the run.
macchina() {
  echo "Run on $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores ($(uname -m), $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)), $GIRI runs of each, interleaved; medians."
}

# adesso: seconds on the clock, with nanoseconds.
adesso() { date +%s.%N; }

# cpu PID: CPU seconds (user + system, all threads) of a process so far.
cpu() { awk -v tick="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); print ($12 + $13) / tick }' "/proc/$1/stat"; }

# quota PID: the share of one CPU the process takes over $SECONDI seconds.
quota() {
  local c0 t0
  c0=$(cpu "$1")
  t0=$(adesso)
  sleep "$SECONDI"
  awk -v c0="$c0" -v c1="$(cpu "$1")" -v t0="$t0" -v t1="$(adesso)" 'BEGIN { print (c1 - c0) / (t1 - t0) }'
}

# attendi_titolo TEXT: waits (up to 30 s) until a window's title holds TEXT.
attendi_titolo() {
  local fine=$((SECONDS + 30))
  while ((SECONDS < fine)); do
    [ -n "$(xdotool search --name "$1" 2>/dev/null)" ] && return 0
    sleep 0.01
  done
  echo "no window titled '$1'" >&2
  return 1
}

# percento SHARE: the share of a CPU as a percentage with one decimal.
percento() { awk -v v="$1" 'BEGIN { printf "%.1f %%", v * 100 }'; }

# massimo: the largest of the numbers on standard input.
massimo() { sort -g | tail -n 1; }

# avvia_gestore NAME: starts the window manager NAME (openbox, metacity or fluxbox) on $DISPLAY in
# its plainest way, with a home folder of its own, and waits until it frames new windows; its pid
# in GESTORE_PID.
avvia_gestore() {
  local casa
  casa=$(mktemp -d)
  case "$1" in
    openbox) HOME=$casa openbox --sm-disable >/dev/null 2>&1 & ;;
    metacity) HOME=$casa metacity --sm-disable --no-composite >/dev/null 2>&1 & ;;
    *) HOME=$casa "$1" >/dev/null 2>&1 & ;;
  esac
  GESTORE_PID=$!
  "$STRUMENTI/attesa" pronto
}
