#!/usr/bin/env bash
# Makes docs/check-capture.png: the whole screen (1366 x 768) with the main window and Tools > Check
# a capture on the guide's example frame (docs/guide/command-line.md: three discs drawn by
# ImageMagick, green a pixel right of red, blue 1.5 pixels right of green and a row higher), the
# zenith at 68.2°, a two-prism corrector of 2.0° at 100 mm set to a lever of 20° and an altitude of
# 30°, driven through the real menus, file dialog and boxes on a private Xvfb.
#   usage: tools/capture_check_screenshot.sh <orvelan program> [output.png] [ja|en]
#   (English: tools/capture_check_screenshot.sh build/src/app/orvelan docs/check-capture-en.png en)
set -euo pipefail
program=$(realpath "$1")
out=$(realpath -m "${2:-docs/check-capture.png}")
language=${3:-ja}
source "$(dirname "$0")/xvfb_app.sh"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/orvelan-shot.XXXXXX")
work=$WORK
trap xvfb_stop EXIT

xvfb_start 1366 768 || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
mkdir -p "$work/config/Orvelan"
printf '[Planner]\nPixelSizeUm=2.9\nAdcPrismDeg=2\nAdcPositionMm=100\n' >"$work/config/Orvelan/orvelan.conf"
(
  cd "$work"
  for disc in r:100,80 g:101,80 b:102.5,79; do
    c=${disc%%:*}; x=${disc#*:}; x=${x%,*}; y=${disc##*,}
    convert -size 200x160 xc:black -fill white -draw "circle $x,$y $x,$(echo "$y - 40" | bc)" $c.png
  done
  convert r.png g.png b.png -combine -depth 8 planet.png
)

xvfb_start_app "$program" "$work" --language "$language"
main=$(xvfb_wait_window '^Orvelan$') || { echo "no main window" >&2; exit 1; }
xdotool windowfocus --sync "$main" key alt+t
sleep 0.5
xdotool key c
sleep 1
check=$(xvfb_window 'キャプチャの確認|Check a capture')
[ -n "$check" ] || { echo "no capture check window" >&2; exit 1; }
xdotool windowmove "$check" 430 20 windowfocus --sync "$check" key alt+o
sleep 1
xdotool type --delay 5 "$work/planet.png"
xdotool key Return
sleep 2
check=$(xvfb_window 'キャプチャの確認|Check a capture')
xdotool windowfocus --sync "$check" key alt+l ctrl+a
xdotool type --delay 5 "20"
xdotool key alt+z
sleep 0.3
xdotool key Tab
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 5 "68.2"
xdotool key alt+a ctrl+a
xdotool type --delay 5 "30"
xdotool key Tab
sleep 1
import -window root "$out"
echo "wrote $out"
