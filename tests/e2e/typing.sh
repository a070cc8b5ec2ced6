# Typing into a text box, as a user does; sourced by user_session.sh after e2e_lib.sh.
#
# typed_elevation PANEL_X PANEL_Y: clicks into the elevation box (標高, Edit2), types 1500
# over its text and presses Enter. The read-outs must change, and must be those the arrows
# show at 1500 m (one step up to 1600 and one back down). Then letters typed over the box
# and Enter must leave it showing 1500 again, with the read-outs as they were. The window
# is left at 1500 m, which its log must record.

# Parts of the panel the checks look at: x y width height, from the panel's top left.
READOUT_ROW="16 360 626 90"  # the four read-out groups along the bottom
ELEVATION_BOX="88 224 33 20" # Edit2 at (80, 216) in GroupBox1 at (8, 8)

# grab PART NAME: the raw pixels of a part of the panel, into $WORK/NAME.rgb.
grab() {
  local x y w h
  read -r x y w h <<<"$1"
  import -silent -window root -crop "${w}x${h}+$((PANEL_X + x))+$((PANEL_Y + y))" +repage \
    "rgb:$WORK/$2.rgb"
}
same_as() { grab "$1" now && cmp -s "$WORK/now.rgb" "$WORK/$2.rgb"; }
differs_from() { grab "$1" now && ! cmp -s "$WORK/now.rgb" "$WORK/$2.rgb"; }
# settle PART NAME: grabs the part once it looks the same twice running.
unchanged_since() { sleep 0.1 && grab "$1" again && cmp -s "$WORK/again.rgb" "$WORK/$2.rgb"; }
settle() {
  grab "$1" "$2"
  wait_until 5 unchanged_since "$1" "$2" || { cp "$WORK/again.rgb" "$WORK/$2.rgb"; settle "$@"; }
}

# click_panel X Y: a left click at that point of the panel.
click_panel() { xdotool mousemove --sync $((PANEL_X + $1)) $((PANEL_Y + $2)) click 1; }
type_over_elevation() {
  click_panel 104 234  # the middle of Edit2
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  sleep 0.1
}

typed_elevation() {
  PANEL_X=$1 PANEL_Y=$2
  xdotool windowfocus --sync "$WIN"
  settle "$READOUT_ROW" readouts_before

  type_over_elevation 1500
  xdotool key Return
  wait_until 5 differs_from "$READOUT_ROW" readouts_before ||
    fail "1500 typed into the elevation box and Enter changed no read-out"
  settle "$READOUT_ROW" readouts_typed

  # The arrows of UpDown2 at (112, 216) in GroupBox1: up to 1600 m, back down to 1500 m.
  click_panel 124 229
  wait_until 5 differs_from "$READOUT_ROW" readouts_typed || fail "the up arrow changed no read-out"
  click_panel 124 239
  wait_until 5 same_as "$READOUT_ROW" readouts_typed ||
    fail "the read-outs after typing 1500 are not those of 1500 m"

  # The focus away from the box, so that no text cursor blinks in what is compared.
  xdotool key Tab
  settle "$ELEVATION_BOX" box_1500
  type_over_elevation abc
  wait_until 5 differs_from "$ELEVATION_BOX" box_1500 || fail "the letters did not show in the box"
  xdotool key Return Tab
  wait_until 5 same_as "$ELEVATION_BOX" box_1500 ||
    fail "after letters and Enter the elevation box does not show 1500 again"
  same_as "$READOUT_ROW" readouts_typed || fail "letters typed into the box changed a read-out"
}
