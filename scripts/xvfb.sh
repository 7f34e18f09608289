# Starts a private Xvfb and exports its DISPLAY; sourced by the scripts that need a screen.
# The server is stopped when the sourcing shell exits.
# shellcheck shell=bash
avvia_xvfb() {
  local numero
  for numero in $(seq 90 199); do
    [ -e "/tmp/.X${numero}-lock" ] || [ -e "/tmp/.X11-unix/X${numero}" ] && continue
    # -noreset: the server must outlive each program, the last client of the moment.
    Xvfb ":${numero}" -screen 0 1024x768x24 -noreset -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 1 100); do
      if [ -S "/tmp/.X11-unix/X${numero}" ]; then
        export DISPLAY=":${numero}"
        trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT
        sleep 0.2
        return 0
      fi
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.05
    done
  done
  echo "percettroni: could not start Xvfb" >&2
  return 1
}
