# Tools > check a capture in the real program: Alt+T, C opens the window, its Open button
# (Alt+O) and the file dialog load a synthetic capture (tests/capture's fixture, written by
# e2e_write_capture), and Copy (Alt+C) puts the result on the clipboard: its G−R and B−G rows
# hold the capture's known offsets, and the words ask for the zenith's direction.
#   usage: capture_check.sh <orvelan> <close_request> <e2e_write_capture>
source "$(dirname "$0")/e2e_lib.sh"
WRITE_CAPTURE=$(realpath "$3")

capture="$WORK/jupiter.ser"
read -r gr_x gr_y bg_x bg_y < <("$WRITE_CAPTURE" "$capture") || fail "no capture written"

start_xvfb
start_app
wait_main_window --onlyvisible
xdotool windowfocus --sync "$WIN"
xdotool key alt+t
sleep 0.5
xdotool key c
titled() { [ -n "$(xvfb_window "$1")" ]; }
wait_until 10 titled 'キャプチャの確認' || fail "Alt+T, C opened no capture check window"
check=$(xvfb_window 'キャプチャの確認')
xdotool windowfocus --sync "$check"
xdotool key alt+o
wait_until 10 titled 'キャプチャを開く' || fail "Alt+O opened no file dialog"
xdotool windowfocus --sync "$(xvfb_window 'キャプチャを開く')"
sleep 0.3
xdotool type --delay 5 "$capture"
xdotool key Return
dialog_closed() { ! titled 'キャプチャを開く'; }
if ! wait_until 3 dialog_closed; then
  xdotool key Return  # a late completion list took the first Return
  wait_until 10 dialog_closed || fail "the file dialog did not close"
fi

# The result, once measured, through the Copy button.
copied() {
  xdotool windowfocus --sync "$check" key alt+c 2>/dev/null
  xclip -o -selection clipboard >"$WORK/copied.txt" 2>/dev/null && grep -q 'px' "$WORK/copied.txt"
}
wait_until 30 copied || fail "Copy put no result on the clipboard"
row() { awk -F'\t' -v n="$1" '$1 == n { print $2 }' "$WORK/copied.txt"; }
near() {  # near MEASURED EXPECTED: within 0.1 pixel
  awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; exit !(d < 0.1 && d > -0.1) }'
}
gr=$(row 'G−R (x, y) px') bg=$(row 'B−G (x, y) px')
[ -n "$gr" ] && [ -n "$bg" ] || fail "no offsets in the copied result: $(cat "$WORK/copied.txt")"
near "${gr%%,*}" "$gr_x" && near "${gr##*, }" "$gr_y" || fail "G−R $gr, the capture's $gr_x, $gr_y"
near "${bg%%,*}" "$bg_x" && near "${bg##*, }" "$bg_y" || fail "B−G $bg, the capture's $bg_x, $bg_y"
grep -q '天頂の方向を入れると' "$WORK/copied.txt" || fail "no words in: $(cat "$WORK/copied.txt")"
kill -0 "$APP_PID" || fail "orvelan ended"
echo "PASS: capture check from Tools: G−R $gr, B−G $bg (the capture's $gr_x, $gr_y; $bg_x, $bg_y)"
