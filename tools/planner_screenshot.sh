#!/usr/bin/env bash
# Makes docs/planner.png: the planner at the Saturn example (altitude 25°, filters 650/530/450 nm,
# focal length 4000 mm, the best wedge angle by Ctrl+B, pixel size 2.9 µm, two-prism corrector
# of 2.0° at 100 mm from the sensor), driven through the real menus and file dialog on a private
# Xvfb. With "tonight" as the third argument, makes docs/planner-tonight.png instead: the same
# setup with the planner in its tonight mode for Saturn from Tokyo (35.68° N, 139.77° E, 40 m)
# on the evening of the computer's date, the equatorial mount and a tolerance of 0.25 pixel.
# A language other than Japanese (ja) as the fourth argument runs the program in it, and a
# fifth argument writes the main window there as well. ORVELAN_SHOT_PLAN, in tonight mode, gives
# the night plan as the preferences keep it ("saturn 17:00-20:00, jupiter 22:00-04:00").
#   usage: tools/planner_screenshot.sh <orvelan program> [output.png] [altitude|tonight] [ja|en] [window.png]
#   (English: tools/planner_screenshot.sh build/src/app/orvelan docs/planner-en.png altitude en docs/window-en.png)
set -euo pipefail
program=$(realpath "$1")
mode=${3:-altitude}
language=${4:-ja}
window_out=${5:-}
if [ "$mode" = tonight ]; then out=${2:-docs/planner-tonight.png}; else out=${2:-docs/planner.png}; fi
source "$(dirname "$0")/xvfb_app.sh"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/orvelan-shot.XXXXXX")
work=$WORK
trap xvfb_stop EXIT

xvfb_start 1280 1024 || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
conf="$work/config/Orvelan/orvelan.conf"
mkdir -p "$work/config/Orvelan"
printf '[Planner]\nPixelSizeUm=2.9\nAdcPrismDeg=2\nAdcPositionMm=100\n' >"$conf"
if [ "$mode" = tonight ]; then
  cat >>"$conf" <<'CONF'
Mode=tonight
Mount=equatorial
TolerancePx=0.25
CONF
  xvfb_keep_tokyo "$conf"
  if [ -n "${ORVELAN_SHOT_PLAN:-}" ]; then
    printf '[Planner]\nNightPlan="%s"\n' "$ORVELAN_SHOT_PLAN" >>"$conf"
  fi
fi
cat >"$work/saturn.json" <<'JSON'
{
    "format": "orvelan-setup", "version": 1,
    "Altitude": 25, "Elevation": 0, "PlanetSize": 18,
    "WavelengthR": 650, "WavelengthG": 530, "WavelengthB": 450,
    "FocalLength": 4000, "PrismAngle": 0, "PrismPosition": 50, "ImageShift": 0,
    "Glass": "BK7", "PrismType": "Single"
}
JSON

xvfb_start_app "$program" "$work" --language "$language"
main=$(xvfb_wait_window '^Orvelan$') || { echo "no main window" >&2; exit 1; }
xdotool windowfocus --sync "$main" key alt+f
sleep 0.5
xdotool key o
sleep 1
xdotool type --delay 5 "$work/saturn.json"
xdotool key Return
sleep 1
xdotool windowfocus --sync "$main" key ctrl+b
sleep 0.5
if [ -n "$window_out" ]; then
  import -window "$main" "$window_out"
  echo "wrote $window_out"
fi
xdotool windowfocus --sync "$main" key alt+t
sleep 0.5
xdotool key p
sleep 2
planner=$(xvfb_window 'プランナー|Planner')
[ -n "$planner" ] || { echo "no planner window" >&2; exit 1; }
import -window "$planner" "$out"
echo "wrote $out"
