#!/usr/bin/env bash
# The planner's "tonight" mode in the real program: preferences holding one kept site and a
# planet, Alt+T, P opens the planner by altitude, Alt+V and Down switch it to tonight (its
# title says so), and the table exported through the file dialog is a night's CSV with the
# columns of orvelan-table --planet.
#   usage: planner_tonight.sh <orvelan> <close_request>
source "$(dirname "$0")/e2e_lib.sh"

mkdir -p "$WORK/config/Orvelan"
xvfb_keep_tokyo "$WORK/config/Orvelan/orvelan.conf"

start_xvfb
start_app
wait_main_window --onlyvisible
xdotool windowfocus --sync "$WIN"

window_titled() { xvfb_window "$1"; }
titled() { [ -n "$(window_titled "$1")" ]; }
xdotool key alt+t
sleep 0.5
xdotool key p
wait_until 10 titled 'プランナー' || fail "Alt+T, P opened no planner"
titled '今夜' && fail "the planner opened in tonight mode with nothing remembered"
planner=$(window_titled 'プランナー')
planner_focused() { [ "$(xdotool getwindowfocus)" = "$planner" ]; }
wait_until 10 planner_focused || xdotool windowfocus --sync "$planner"

# Alt+V goes to the mode, Down picks the next one: tonight.
xdotool key alt+v
sleep 0.3
xdotool key Down
wait_until 10 titled 'プランナー \(今夜\)' || fail "Alt+V, Down did not switch the planner to tonight"
kill -0 "$APP_PID" || fail "orvelan ended after the switch"

# The table as CSV, through the export button (Alt+C) and its file dialog.
csv="$WORK/tonight.csv"
xdotool windowfocus --sync "$planner"
xdotool key alt+c
wait_until 10 titled '表を CSV で保存' || fail "Alt+C opened no save dialog"
xdotool windowfocus --sync "$(window_titled '表を CSV で保存')"
sleep 0.3
xdotool type --delay 5 "$csv"
xdotool key Return
has_csv() { [ -s "$csv" ]; }
if ! wait_until 5 has_csv; then
  xdotool key Return  # a late completion list took the first Return
  wait_until 10 has_csv || fail "the export wrote no $csv"
fi
header=$(head -n1 "$csv")
case "$header" in
  time_utc,time_local,sun_altitude_deg,planet_azimuth_deg,parallactic_angle_deg,planet_diameter_arcsec,altitude_deg,*) ;;
  *) fail "the exported table is not a night's: $header" ;;
esac
# The mode is remembered for the next run.
grep -q '^Mode=tonight' "$WORK/config/Orvelan/orvelan.conf" || fail "the mode was not remembered"
kill -0 "$APP_PID" || fail "orvelan ended"
echo "PASS: planner tonight ($(($(wc -l <"$csv") - 1)) rows)"
