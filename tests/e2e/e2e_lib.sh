# Shared steps of the end-to-end scenarios; sourced, with the scenario's arguments:
#   $1  the orvelan program   $2  the close_request helper
# Each scenario gets its own Xvfb (no window manager) on a display it picks itself, and its
# own working directory for the settings log; both go away when the scenario ends.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/xvfb_app.sh"

ORVELAN=$(realpath "$1")
CLOSE_REQUEST=$(realpath "$2")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/orvelan-e2e.XXXXXX")
RUN_DIR="$WORK/run"
mkdir "$RUN_DIR"
SCREEN_W=1280
SCREEN_H=1024
PANEL_H=481  # the client area below the menu bar

trap xvfb_stop EXIT

# fail MESSAGE: reports and ends the scenario; with E2E_SHOT=FILE.png set, the screen as it
# was at the failure is saved there first.
fail() {
  [ -n "${E2E_SHOT:-}" ] && import -window root "$E2E_SHOT" 2>/dev/null
  echo "FAIL: $*" >&2
  [ -s "$WORK/app.err" ] && { echo "--- orvelan's stderr:" >&2; cat "$WORK/app.err" >&2; }
  [ -s "$WORK/xvfb.log" ] && { echo "--- Xvfb's stderr (DISPLAY=${DISPLAY:-}):" >&2; cat "$WORK/xvfb.log" >&2; }
  exit 1
}

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# wait_until SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds; fails on timeout.
wait_until() {
  local deadline=$(( $(now_ms) + $1 * 1000 ))
  shift
  until "$@"; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

start_xvfb() {
  xvfb_start "$SCREEN_W" "$SCREEN_H" || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
}

# start_app [ARGS...]: starts orvelan in RUN_DIR on the X11 platform at scale 1; the planner's
# remembered inputs stay in $WORK/config.
start_app() {
  unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING
  xvfb_start_app "$ORVELAN" "$RUN_DIR" "$@"
}

# The program's windows titled "Orvelan" (with --onlyvisible: the mapped ones), one a line.
app_windows() {
  xdotool search --all "$@" --pid "$APP_PID" --name '^Orvelan$' 2>/dev/null || true
}
visible_windows() { xdotool search --all --onlyvisible --pid "$APP_PID" --name '' 2>/dev/null || true; }

# wait_main_window [--onlyvisible]: sets WIN to the main window once it exists.
has_window() { [ -n "$(app_windows "$@")" ]; }
wait_main_window() {
  wait_until 20 has_window "$@" || fail "no window titled Orvelan appeared"
  WIN=$(app_windows "$@" | head -n1)
}

# Sets X, Y, WIDTH, HEIGHT of window $1 (no window manager: the position is on the screen).
geometry_of() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
}

# wait_exit: waits for the program to end and sets APP_RC to its exit code.
app_ended() { ! kill -0 "$APP_PID" 2>/dev/null || [ "$(ps -o stat= -p "$APP_PID" | cut -c1)" = Z ]; }
wait_exit() {
  wait_until 20 app_ended || fail "orvelan did not end"
  APP_RC=0
  wait "$APP_PID" || APP_RC=$?
  APP_PID=""
}

# The log a close with the given Altitude (and Elevation, 0 if not given) writes, the other
# settings at their start values.
expected_log() {
  printf 'Altitude  %s\r\nElevation %s\r\nSize      30\r\nRed       660\r\nGreen     550\r\n' \
    "$1" "${2:-0}"
  printf 'Blue      440\r\nFL        6000\r\nAngle     0\r\nPrism     50\r\nShift     0\r\n'
  printf 'Type      1\r\n'
}

# check_log ALTITUDE [ELEVATION]: Orvelan.log in RUN_DIR holds exactly the expected bytes.
check_log() {
  [ -f "$RUN_DIR/Orvelan.log" ] || fail "no Orvelan.log was written"
  expected_log "$@" >"$WORK/expected.log"
  cmp "$WORK/expected.log" "$RUN_DIR/Orvelan.log" >&2 ||
    fail "Orvelan.log differs; it holds: $(od -c "$RUN_DIR/Orvelan.log" | head -n 20)"
}
