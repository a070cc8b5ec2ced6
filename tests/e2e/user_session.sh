# A user's session: one click on the altitude's up arrow, 1500 typed into the elevation box
# (typing.sh), the About box opened and closed twice with the keyboard; the planner opened
# from Tools (Alt+T, P), the best prism angle set with Ctrl+B, the setup saved with
# File > Save As (Alt+F, A) through the file dialog, the altitude changed and the setup opened
# again (Alt+F, O); then File > Exit with Alt+F, X. The program ends with 0 and its log holds
# the saved altitude and elevation and the best angle.
# ORVELAN_E2E_LANGUAGE=en runs the same session in English (orvelan --language en): the access
# keys are the same, the planner and the file dialogs are found by their English titles, and
# the log is byte for byte the same.
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/typing.sh"

language=${ORVELAN_E2E_LANGUAGE:-ja}
language_option=()  # Japanese: the default, with no option
if [ "$language" = en ]; then
  language_option=(--language en)
  planner_title='^Planner - Orvelan$' save_title='Save Setup As' open_title='Open Setup'
else
  planner_title='プランナー' save_title='名前を付けて保存' open_title='設定を開く'
fi

start_xvfb
start_app "${language_option[@]}"
wait_main_window --onlyvisible
geometry_of "$WIN"
main_x=$X main_y=$Y
menu_h=$((HEIGHT - PANEL_H))
[ "$WIDTH" -eq 665 ] && [ "$menu_h" -gt 0 ] || fail "window is ${WIDTH}x${HEIGHT}, not 665 wide with a menu bar above 481"
# The window is centred on the screen (integer halves).
[ "$main_x" -eq $(((SCREEN_W - WIDTH) / 2)) ] && [ "$main_y" -eq $(((SCREEN_H - HEIGHT) / 2)) ] ||
  fail "window at $main_x,$main_y is not centred"

# UpDown1 lies at (112, 192) in GroupBox1 at (8, 8) in the panel; its up arrow is the upper
# 9 x 10 pixels. Click the middle of that arrow.
xdotool mousemove --sync $((main_x + 8 + 112 + 4)) $((main_y + menu_h + 8 + 192 + 5)) click 1

typed_elevation "$main_x" $((main_y + menu_h))

another_visible() { [ "$(visible_windows | wc -l)" -ge "$1" ]; }
about_box() { app_windows --onlyvisible | grep -vx "$WIN" | head -n1; }
about_open() { [ -n "$(about_box)" ]; }
about_closed() { [ -z "$(about_box)" ]; }

for round in 1 2; do
  xdotool windowfocus --sync "$WIN"
  xdotool key alt+v
  wait_until 10 another_visible 2 || fail "Alt+V opened no menu (round $round)"
  xdotool key i
  wait_until 10 about_open || fail "Alt+V, I opened no About box (round $round)"
  about=$(about_box)
  geometry_of "$about"
  cx=$((X + WIDTH / 2)) cy=$((Y + HEIGHT / 2))
  [ $((cx - SCREEN_W / 2)) -ge -1 ] && [ $((cx - SCREEN_W / 2)) -le 1 ] &&
    [ $((cy - SCREEN_H / 2)) -ge -1 ] && [ $((cy - SCREEN_H / 2)) -le 1 ] ||
    fail "About box centred at $cx,$cy, not on the screen's centre"
  xdotool key Return
  wait_until 10 about_closed || fail "Return did not close the About box (round $round)"
done

# No window manager gives the focus back when the box goes; a user's click would.
xdotool windowfocus --sync "$WIN"

# Tools > Planner opens a second window of the program; the main window keeps its size.
planner_window() { xdotool search --all --onlyvisible --pid "$APP_PID" --name "$planner_title" 2>/dev/null | head -n1; }
planner_open() { [ -n "$(planner_window)" ]; }
xdotool key alt+t
wait_until 10 another_visible 2 || fail "Alt+T opened no menu"
xdotool key p
wait_until 10 planner_open || fail "Alt+T, P opened no planner"
# The planner takes the focus as it is mapped (a busy machine may map it late); only then
# does the focus go back to the main window for good.
planner_focused() { [ "$(xdotool getwindowfocus)" = "$(planner_window)" ]; }
wait_until 10 planner_focused || fail "the planner did not take the focus"
main_focused() { [ "$(xdotool getwindowfocus)" = "$WIN" ]; }
focus_main() {
  xdotool windowraise "$WIN"
  xdotool windowfocus --sync "$WIN"
  wait_until 10 main_focused || fail "the main window did not get the focus back"
}
geometry_of "$(planner_window)"
[ "$WIDTH" -gt 600 ] && [ "$HEIGHT" -gt 400 ] || fail "planner is only ${WIDTH}x${HEIGHT}"
geometry_of "$WIN"
[ "$WIDTH" -eq 665 ] && [ "$((HEIGHT - menu_h))" -eq "$PANEL_H" ] || fail "main window changed to ${WIDTH}x${HEIGHT}"

# Ctrl+B in the main window sets the best angle.
focus_main
xdotool key ctrl+b

# A file dialog of the program, by its title; typing a path into its name field and Return
# accepts it, as a user would.
dialog_window() { xdotool search --all --onlyvisible --pid "$APP_PID" --name "$1" 2>/dev/null | head -n1; }
dialog_open() { [ -n "$(dialog_window "$1")" ]; }
dialog_closed() { [ -z "$(dialog_window "$1")" ]; }
answer_dialog() {  # TITLE PATH
  wait_until 10 dialog_open "$1" || fail "no dialog '$1' appeared"
  xdotool windowfocus --sync "$(dialog_window "$1")"
  sleep 0.3
  xdotool type --delay 5 "$2"
  xdotool key Return
  # The name field completes from the folder, which the dialog reads in the background: when
  # the completion list pops up late, the first Return only takes its entry (the same name),
  # and a user presses Return again.
  if ! wait_until 3 dialog_closed "$1"; then
    xdotool key Return
    wait_until 10 dialog_closed "$1" || fail "the dialog '$1' did not close"
  fi
}
setup="$WORK/saturn.json"
focus_main
xdotool key alt+f
wait_until 10 another_visible 3 || fail "Alt+F opened no menu"
xdotool key a
answer_dialog "$save_title" "$setup"
wait_until 10 test -s "$setup" || fail "Save As wrote no setup file"
angle=$(sed -n 's/^ *"PrismAngle": \(-\{0,1\}[0-9]*\),$/\1/p' "$setup")
[ -n "$angle" ] && [ "$angle" -ne 0 ] || fail "the saved setup has no best angle: $(cat "$setup")"
grep -q '"Altitude": 46,' "$setup" || fail "the saved setup lost the altitude: $(cat "$setup")"

# Away from the saved altitude, then the setup back through File > Open.
focus_main
xdotool mousemove --sync $((main_x + 8 + 112 + 4)) $((main_y + menu_h + 8 + 192 + 5)) click 1
xdotool key alt+f
wait_until 10 another_visible 3 || fail "Alt+F opened no menu"
xdotool key o
answer_dialog "$open_title" "$setup"

focus_main
xdotool key alt+f
wait_until 10 another_visible 3 || fail "Alt+F opened no menu"
xdotool key x
wait_exit
[ "$APP_RC" -eq 0 ] || fail "exit code $APP_RC"
expected_log 46 1500 | sed "s/^Angle     0\r\$/Angle     $angle\r/" >"$WORK/expected.log"
cmp "$WORK/expected.log" "$RUN_DIR/Orvelan.log" >&2 ||
  fail "Orvelan.log differs; it holds: $(od -c "$RUN_DIR/Orvelan.log" | head -n 20)"
echo "PASS: click, 1500 typed, letters refused, About twice, planner, Ctrl+B (angle $angle), setup saved and opened, Alt+F X; exit 0"
