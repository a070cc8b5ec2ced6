# Orvelan on a private Xvfb, for the end-to-end scenarios (tests/e2e) and the screenshot tool;
# sourced. The caller makes WORK, a fresh folder that xvfb_stop removes.
XVFB_PID=""
APP_PID=""

# xvfb_start WIDTH HEIGHT: an X server without a window manager on a display it picks itself;
# exports DISPLAY. Its stderr goes to $WORK/xvfb.log. Returns 1 when it has not started in 15 s.
xvfb_start() {
  Xvfb -displayfd 3 -screen 0 "${1}x${2}x24" -nolisten tcp -noreset \
    3>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  local _
  for _ in $(seq 300); do [ -s "$WORK/display" ] && break; sleep 0.05; done
  [ -s "$WORK/display" ] || return 1
  export DISPLAY=":$(head -n1 "$WORK/display")"
}

# xvfb_start_app PROGRAM FOLDER [ARGS...]: PROGRAM started in FOLDER on the X11 platform, its
# remembered settings under $WORK/config, its stderr in $WORK/app.err; sets APP_PID.
xvfb_start_app() {
  local program=$1 folder=$2
  shift 2
  (
    cd "$folder"
    export QT_QPA_PLATFORM=xcb
    export XDG_CONFIG_HOME="$WORK/config"
    exec "$program" "$@"
  ) 2>"$WORK/app.err" &
  APP_PID=$!
}

# xvfb_window TITLE: the program's first mapped window whose title matches TITLE (a regular
# expression), or nothing.
xvfb_window() {
  xdotool search --all --onlyvisible --pid "$APP_PID" --name "$1" 2>/dev/null | head -n1
}

# xvfb_wait_window TITLE: xvfb_window, waited for up to 10 s; prints the window, or returns 1.
xvfb_wait_window() {
  local _ window
  for _ in $(seq 200); do
    window=$(xvfb_window "$1")
    [ -n "$window" ] && { echo "$window"; return 0; }
    sleep 0.05
  done
  return 1
}

# xvfb_keep_tokyo CONF: appends to the preferences file CONF one kept site, Tokyo (35.68° N,
# 139.77° E, 40 m, Asia/Tokyo), as the site in use, and Saturn as the planet chosen.
xvfb_keep_tokyo() {
  cat >>"$1" <<'CONF'

[Sites]
1\Name=Tokyo
1\Latitude=35.68
1\Longitude=139.77
1\Height=40
1\TimeZone=Asia/Tokyo
size=1

[Sky]
LastSite=Tokyo
Planet=5
CONF
}

# Ends the program and the X server and removes WORK; for `trap xvfb_stop EXIT`.
xvfb_stop() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
