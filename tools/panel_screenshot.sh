#!/usr/bin/env bash
# Makes docs/panel-night.png: the panel at the telescope (Tools > At the Telescope, Ctrl+T) in
# night vision, for Saturn from Tokyo (35.68° N, 139.77° E, 40 m) tonight on the computer's clock,
# 2.9 µm pixels and two 2° prisms at 100 mm, an equatorial mount and a tolerance of 0.25 pixel,
# on a private 1366x768 Xvfb. A language other than Japanese (ja) as the third argument runs the
# program in it; a fourth argument writes the main window there as well. ORVELAN_SHOT_PLAN gives
# a night plan for the panel to follow, as the preferences keep it ("saturn 17:00-21:00, jupiter
# 21:00-04:00"); ORVELAN_SHOT_DAY=1 leaves night vision off.
#   usage: tools/panel_screenshot.sh <orvelan program> [output.png] [ja|en] [window.png]
set -euo pipefail
program=$(realpath "$1")
out=${2:-docs/panel-night.png}
language=${3:-ja}
window_out=${4:-}
source "$(dirname "$0")/xvfb_app.sh"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/orvelan-shot.XXXXXX")
work=$WORK
trap xvfb_stop EXIT

xvfb_start 1366 768 || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
mkdir -p "$work/config/Orvelan"
cat >"$work/config/Orvelan/orvelan.conf" <<'CONF'
[Planner]
PixelSizeUm=2.9
AdcPrismDeg=2
AdcPositionMm=100
Mount=equatorial
TolerancePx=0.25
CONF
xvfb_keep_tokyo "$work/config/Orvelan/orvelan.conf"
if [ -n "${ORVELAN_SHOT_PLAN:-}" ]; then
  printf '[Planner]\nNightPlan="%s"\n' "$ORVELAN_SHOT_PLAN" >>"$work/config/Orvelan/orvelan.conf"
fi
vision=--night-vision
[ -n "${ORVELAN_SHOT_DAY:-}" ] && vision=

xvfb_start_app "$program" "$work" --language "$language" $vision
main=$(xvfb_wait_window '^Orvelan$') || { echo "no main window" >&2; exit 1; }
sleep 0.5
if [ -n "$window_out" ]; then
  import -window "$main" "$window_out"
  echo "wrote $window_out"
fi
xdotool windowfocus --sync "$main" key ctrl+t
panel=$(xvfb_wait_window '望遠鏡パネル|At the Telescope') || { echo "no panel" >&2; exit 1; }
sleep 1.5
import -window "$panel" "$out"
echo "wrote $out"
