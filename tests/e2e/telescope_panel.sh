#!/usr/bin/env bash
# The panel at the telescope in the real program, in night vision: preferences holding Tokyo,
# Saturn and a pixel size, Ctrl+T opens the panel; on its window no pixel has more green or blue
# than a third of its red; Alt+N (start now) starts the night at the site's clock and remembers
# the minute for the planner. The planner (the program's module) is in night vision too, no
# area of it brighter than the default level's peak, and Ctrl+Shift+N from it turns night vision
# off for every window.
#   usage: telescope_panel.sh <orvelan> <close_request>
source "$(dirname "$0")/e2e_lib.sh"

conf="$WORK/config/Orvelan/orvelan.conf"
mkdir -p "$WORK/config/Orvelan"
printf '[Planner]\nPixelSizeUm=2.9\nAdcPrismDeg=2\nAdcPositionMm=100\n' >"$conf"
xvfb_keep_tokyo "$conf"

start_xvfb
start_app --night-vision
wait_main_window --onlyvisible
xdotool windowfocus --sync "$WIN" key ctrl+t
titled() { [ -n "$(xvfb_window "$1")" ]; }
wait_until 10 titled '望遠鏡パネル' || fail "Ctrl+T opened no panel"
panel=$(xvfb_window '望遠鏡パネル')
sleep 1.5  # a tick of its clock, drawn

# Red on black: each pixel's green and blue at most a third of its red.
shot="$WORK/panel.png"
import -window "$panel" "$shot"
bright=$(convert "$shot" -depth 8 txt:- | awk -F'[(),]' '
  NR > 1 { r = $3; g = $4; b = $5; if (3 * g > r + 3 || 3 * b > r + 3) bad++; if (r > 100) lit++ }
  END { printf "%d %d\n", bad + 0, lit + 0 }')
read -r greenish lit <<<"$bright"
[ "$greenish" -eq 0 ] || fail "$greenish pixels of the panel are not red on black"
[ "$lit" -gt 500 ] || fail "the panel shows almost nothing ($lit lit pixels)"

# Start now: the site's minute, remembered for the planner and the next run.
before=$(TZ=Asia/Tokyo date +%H:%M)
xdotool windowfocus --sync "$panel" key alt+n
after=$(TZ=Asia/Tokyo date +%H:%M)
remembered() { grep -Eq "^Start=($before|$after)\$" "$conf"; }
wait_until 10 remembered || fail "Alt+N did not remember the start: $(grep '^Start' "$conf" || true)"

# The planner: at most one pixel in a hundred brighter than the default level's peak (112).
xdotool windowfocus --sync "$WIN" key alt+t
sleep 0.5
xdotool key p
wait_until 10 titled 'プランナー' || fail "Alt+T, P opened no planner"
planner=$(xvfb_window 'プランナー')
sleep 2
import -window "$planner" "$WORK/planner.png"
read -r over total < <(convert "$WORK/planner.png" -depth 8 txt:- | awk -F'[(),]' '
  NR > 1 { n++; if ($3 > 115 || $4 > 115 || $5 > 115) o++ } END { printf "%d %d\n", o + 0, n }')
[ $((over * 100)) -le "$total" ] ||
  fail "$over of $total pixels of the planner are brighter than night vision's 112"
xdotool windowfocus --sync "$planner" key ctrl+shift+n
day() { grep -q '^NightVision=false' "$conf"; }
wait_until 10 day || fail "Ctrl+Shift+N in the planner did not turn night vision off"

kill -0 "$APP_PID" || fail "orvelan ended"
echo "PASS: telescope panel ($lit lit pixels, start $(grep '^Start=' "$conf"))"
