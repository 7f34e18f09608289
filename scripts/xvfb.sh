# Starts a private Xvfb and exports its DISPLAY; sourced by the scripts that need a screen.
# The server picks a free display number itself and writes it to us (-displayfd) once it
# accepts connections, so runs side by side never collide. It is stopped when the sourcing
# shell exits.
# shellcheck shell=bash
avvia_xvfb() {
  local numero cartella
  cartella=$(mktemp -d)
  mkfifo "$cartella/numero"
  # -noreset: the server must outlive each program, the last client of the moment.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$cartella/numero" >/dev/null 2>&1 &
  XVFB_PID=$!
  trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT
  if read -r -t 30 numero <"$cartella/numero" && [ -n "$numero" ]; then
    rm -rf "$cartella"
    export DISPLAY=":$numero"
    return 0
  fi
  rm -rf "$cartella"
  kill "$XVFB_PID" 2>/dev/null || true
  echo "percettroni: could not start Xvfb" >&2
  return 1
}
