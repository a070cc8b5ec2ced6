# Tools > set from the sky with its key, in two runs: a private preferences file keeps one site
# and the Moon, the site's longitude chosen so that the Moon stands near the meridian now, then
# on the opposite side of the Earth, where it is surely below the horizon. Ctrl+K in the real
# window: in the first run the log at the close must hold the altitude that orvelan-table gives
# for this minute (within a degree: the window computes at the second it is pressed), the
# site's height on the elevation's 100 m step and the Moon's size at the spin's maximum; in the
# second a message box says the Moon is too low and nothing changes.
# Arguments: orvelan, the close_request helper, orvelan-table.
source "$(dirname "$0")/e2e_lib.sh"
TABLE=$(realpath "$3")

LAT=35.68 HEIGHT=1240
# A night's rows run from the Sun's noon at the site's longitude to the next: the evening whose
# night holds now is about the date of the local mean time 12 hours ago.
evening_at() { date -u -d "@$(($(date -u +%s) + ${1%.*} * 240 - 43200))" +%F; }
evening=$(evening_at 0)

# table LON STEP [DAYS]: the Moon's rows at the site for the evening that holds now there, and
# DAYS evenings either side of it, into $WORK/night.csv; COL is the column of altitude_deg.
table() {
  local base
  base=$(evening_at "$1")
  rm -f "$WORK/night.csv"
  for offset in $(seq -"${3:-0}" "${3:-0}"); do
    "$TABLE" --planet moon --site "$LAT,$1,$HEIGHT" --date "$(date -u -d "$base $offset days" +%F)" \
      --time-zone UTC --all-day --step "$2" >"$WORK/part.csv" 2>"$WORK/night.err" ||
      fail "orvelan-table: $(cat "$WORK/night.err")"
    if [ -f "$WORK/night.csv" ]; then tail -n +2 "$WORK/part.csv" >>"$WORK/night.csv"
    else cp "$WORK/part.csv" "$WORK/night.csv"; fi
  done
  COL=$(head -n1 "$WORK/night.csv" | tr ',' '\n' | grep -nx altitude_deg | cut -d: -f1)
  [ -n "$COL" ] || fail "no altitude_deg column in: $(head -n1 "$WORK/night.csv")"
}

# The Moon crosses the meridian of longitude 0 at its highest row; a site east of it by the
# hours from now to then, times 15°, has it near the meridian now.
table 0 10
transit=$(tail -n +2 "$WORK/night.csv" | sort -t, -k"$COL" -g | tail -n1 | cut -d, -f1)
[ -n "$transit" ] || fail "the Moon never rises above 5° at longitude 0 on $evening"
now=$(date -u +%s)
up_lon=$(awk -v d=$(( $(date -u -d "$transit" +%s) - now )) \
  'BEGIN { l = d / 240.0; while (l > 180) l -= 360; while (l < -180) l += 360; printf "%.4f", l }')
down_lon=$(awk -v l="$up_lon" 'BEGIN { l += 180; if (l > 180) l -= 360; printf "%.4f", l }')

# run LON: starts the program with the site at LON, presses Ctrl+K at a minute it records in
# MINUTE, and leaves the program running.
run() {
  rm -f "$RUN_DIR/Orvelan.log"
  mkdir -p "$WORK/config/Orvelan"
  cat >"$WORK/config/Orvelan/orvelan.conf" <<CONF
[Sites]
1\\Name=Somewhere
1\\Latitude=$LAT
1\\Longitude=$1
1\\Height=$HEIGHT
1\\TimeZone=UTC
size=1

[Sky]
LastSite=Somewhere
Planet=2
CONF
  start_app
  wait_main_window --onlyvisible
  xdotool windowfocus --sync "$WIN"
  MINUTE=$(date -u +%Y-%m-%dT%H:%M:00Z)
  xdotool key ctrl+k
}
box() { app_windows --onlyvisible | grep -vx "$WIN" | head -n1; }
box_open() { [ -n "$(box)" ]; }

start_xvfb

# Up: the spins are set; the close writes them to the log.
run "$up_lon"
table "$up_lon" 1 1
altitude=$(awk -F, -v t="$MINUTE" -v c="$COL" '$1 == t { print $c }' "$WORK/night.csv")
[ -n "$altitude" ] || fail "the Moon is not up at longitude $up_lon at $MINUTE"
sleep 1
box_open && fail "a message box opened although the Moon is at ${altitude}° at $MINUTE"
"$CLOSE_REQUEST" "$WIN" || fail "could not send the close request"
wait_exit
[ "$APP_RC" -eq 0 ] || fail "exit code $APP_RC"
logged=$(sed -n 's/^Altitude  \([0-9]*\)\r$/\1/p' "$RUN_DIR/Orvelan.log")
expected=$(printf '%.0f' "$altitude")
[ -n "$logged" ] && [ $((logged - expected)) -ge -1 ] && [ $((logged - expected)) -le 1 ] ||
  fail "altitude $logged in the log, orvelan-table gives $altitude at $MINUTE"
grep -q $'^Elevation 1200\r$' "$RUN_DIR/Orvelan.log" || fail "elevation not 1200: $(cat "$RUN_DIR/Orvelan.log")"
grep -q $'^Size      100\r$' "$RUN_DIR/Orvelan.log" || fail "the Moon's size not 100: $(cat "$RUN_DIR/Orvelan.log")"

# Down: a message box, and the log of the start values.
run "$down_lon"
wait_until 10 box_open || fail "the Moon is below the horizon at longitude $down_lon and no message box said so"
xdotool windowfocus --sync "$(box)"
xdotool key Return
"$CLOSE_REQUEST" "$WIN" || fail "could not send the close request"
wait_exit
check_log 45
echo "PASS: Ctrl+K at longitude $up_lon set the altitude to $logged (orvelan-table: $altitude at $MINUTE), 1200 m, 100\"; at $down_lon a box said the Moon is too low"
