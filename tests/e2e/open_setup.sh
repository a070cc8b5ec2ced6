# `orvelan FILE` in the real program, three runs on one preferences folder: a good setup given
# on the command line is open when the window is closed (its altitude and elevation in the
# log); a broken one shows an error box over the window, which keeps its start values; and a
# run without a file opens the good one again from File > recent setups (Alt+F, R, 1).
source "$(dirname "$0")/e2e_lib.sh"

setup="$WORK/saturn.orvelan"
cat >"$setup" <<'JSON'
{"format": "orvelan-setup", "version": 1, "Altitude": 25, "Elevation": 1200,
 "PlanetSize": 30, "WavelengthR": 660, "WavelengthG": 550, "WavelengthB": 440,
 "FocalLength": 6000, "PrismAngle": 0, "PrismPosition": 50, "ImageShift": 0,
 "Glass": "BK7", "PrismType": "Single"}
JSON
printf '{"format": "orvelan-setup", "version": 1, "Altitude": 91' >"$WORK/broken.orvelan"

# The main window among the program's visible windows titled Orvelan: the one of its width.
main_window() {
  local w
  for w in $(app_windows --onlyvisible); do
    geometry_of "$w"
    [ "$WIDTH" -eq 665 ] && { echo "$w"; return 0; }
  done
  return 1
}
has_main() { main_window >/dev/null; }
box() { app_windows --onlyvisible | grep -vx "$(main_window)" | head -n1; }
box_open() { [ -n "$(box)" ]; }
close_main() {
  "$CLOSE_REQUEST" "$(main_window)" || fail "could not send the close request"
  wait_exit
  [ "$APP_RC" -eq 0 ] || fail "exit code $APP_RC"
}

start_xvfb

start_app "$setup"
wait_until 20 has_main || fail "no main window with $setup"
sleep 0.5
box_open && fail "a box opened for the good setup $setup"
close_main
check_log 25 1200

rm -f "$RUN_DIR/Orvelan.log"
start_app "$WORK/broken.orvelan"
wait_until 20 has_main || fail "no main window with a broken setup"
wait_until 10 box_open || fail "no error box for the broken setup"
xdotool windowfocus --sync "$(box)"
xdotool key Return
close_main
check_log 45

rm -f "$RUN_DIR/Orvelan.log"
start_app
wait_until 20 has_main || fail "no main window"
xdotool windowfocus --sync "$(main_window)"
xdotool key alt+f
sleep 0.5
xdotool key r
sleep 0.5
xdotool key 1
sleep 0.5
close_main
check_log 25 1200
echo "PASS: orvelan FILE opened the setup, a broken one was refused over the start values, and File > recent setups opened it again"
