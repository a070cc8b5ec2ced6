#!/usr/bin/env bash
# orvelan-measure as a user runs it: frames drawn by ImageMagick with known offsets, a file
# that is missing and one that is no capture among them, the zenith's columns, bad options,
# help and version.
#   $1  the orvelan-measure program
#   $2  its version
set -uo pipefail
measure=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Red at x 100, green a pixel right of it, blue 1.5 right of green and a row higher (rows
# count down, the frame's y up): green minus red (1, 0), blue minus green (1.5, 1).
disc() { convert -size 200x160 xc:black -fill white -draw "circle $1,$2 $1,$(($2 - 40))" "$work/$3.png"; }
disc 100 80 r
disc 101 80 g
convert -size 200x160 xc:black -fill white -draw "circle 102.5,79 102.5,39" "$work/b.png"
convert "$work/r.png" "$work/g.png" "$work/b.png" -combine -depth 8 "$work/planet.png"
convert "$work/planet.png" -depth 16 "$work/planet, 16 bits.tif"
echo "no picture" >"$work/text.png"

cd "$work" || exit 1
env -u DISPLAY -u WAYLAND_DISPLAY "$measure" planet.png missing.ser text.png "planet, 16 bits.tif" \
  >out.csv 2>err
rc=$?
[ "$rc" -eq 1 ] || fail "a missing and a bad file: exit $rc"
expected='file,format,color,width,height,frames,time_utc,gr_x_px,gr_y_px,bg_x_px,bg_y_px,br_length_px,br_direction_deg
planet.png,png,RGB,200,160,1,,1.000,0.000,1.500,1.000,2.693,68.2
"planet, 16 bits.tif",tiff,RGB,200,160,1,,1.000,0.000,1.500,1.000,2.693,68.2'
[ "$(cat out.csv)" = "$expected" ] || fail "rows: $(cat out.csv)"
[ "$(wc -l <err)" -eq 2 ] || fail "stderr: $(cat err)"
grep -q '^orvelan-measure: missing.ser: ' err || fail "missing file not named: $(cat err)"
grep -q '^orvelan-measure: text.png: not a SER, FITS, PNG or TIFF capture$' err ||
  fail "bad file not named: $(cat err)"

# A FIFO (with no writer) and a folder named as captures are refused at once, each named on
# one line, and the capture after them still measured.
mkfifo pipe.ser
mkdir folder.fits
timeout 10 "$measure" pipe.ser folder.fits planet.png >out.csv 2>err
rc=$?
[ "$rc" -eq 1 ] || fail "a FIFO and a folder: exit $rc"
[ "$(tail -n +2 out.csv | cut -d, -f1)" = planet.png ] || fail "rows after a FIFO: $(cat out.csv)"
[ "$(wc -l <err)" -eq 2 ] || fail "stderr for a FIFO and a folder: $(cat err)"
grep -q '^orvelan-measure: pipe.ser: cannot open: .*FIFO' err || fail "FIFO not named: $(cat err)"
grep -q '^orvelan-measure: folder.fits: cannot open: ' err || fail "folder not named: $(cat err)"

# The same frame as a FITS cube written by ImageMagick (first row at the bottom): the same
# offsets, y still toward the top edge.
convert planet.png -depth 16 planet.fits
"$measure" planet.fits | tail -n1 | grep -q '^planet.fits,fits,RGB,200,160,1,,1.000,0.000,1.500,1.000,' ||
  fail "FITS: $("$measure" planet.fits | tail -n1)"

# Names that are not UTF-8 are opened as the bytes given: two that differ only in such a byte,
# each measured once, in its own format.
cp planet.png "$(printf 'caf\351.png')"
cp planet.fits "$(printf 'caf\350.fits')"
"$measure" "$(printf 'caf\351.png')" "$(printf 'caf\350.fits')" >latin.csv 2>latin.err ||
  fail "names not in UTF-8: exit $?, stderr '$(cat latin.err)'"
[ "$(tail -n +2 latin.csv | cut -d, -f2-6 | tr '\n' ' ')" = "png,RGB,200,160,1 fits,RGB,200,160,1 " ] ||
  fail "names not in UTF-8: rows '$(cat latin.csv)'"

# With the zenith toward the right edge: along is x, across (clockwise from it) is -y.
"$measure" --zenith 90 planet.png >zenith.csv || fail "--zenith: exit $?"
head -n1 zenith.csv | grep -q ',br_direction_deg,gr_along_px,bg_along_px,br_across_px$' ||
  fail "--zenith header: $(head -n1 zenith.csv)"
tail -n1 zenith.csv | grep -q ',68.2,1.000,1.500,-1.000$' || fail "--zenith row: $(tail -n1 zenith.csv)"

# Along a zenith at blue minus red's own direction, nothing is left across (not even "-0.000").
"$measure" --zenith 68.2 planet.png | tail -n1 | grep -q ',0.928,1.764,0.000$' ||
  fail "--zenith 68.2: $("$measure" --zenith 68.2 planet.png | tail -n1)"

# The prediction and the suggestion: their columns after the zenith's, for each file; a file
# without a time to find the planet's altitude at gets one line on stderr and no row.
"$measure" --zenith 90 --altitude 30 --pixel-size 2.9 --adc-prism 2 --lever 20 planet.png >check.csv ||
  fail "--altitude --adc-prism: exit $?"
head -n1 check.csv | grep -q ',br_across_px,altitude_deg,predicted_gr_px,predicted_bg_px,suggested_lever_deg$' ||
  fail "--altitude --adc-prism header: $(head -n1 check.csv)"
tail -n1 check.csv | grep -Eq ',-1\.000,30\.00,[0-9]+\.[0-9]{3},[0-9]+\.[0-9]{3},[0-9]+\.[0-9]$' ||
  fail "--altitude --adc-prism row: $(tail -n1 check.csv)"
"$measure" --zenith 90 --pixel-size 2.9 --angle 1 planet.png >wedge.csv || fail "--angle: exit $?"
head -n1 wedge.csv | grep -q ',br_across_px,suggested_angle_deg$' || fail "--angle header: $(head -n1 wedge.csv)"
"$measure" --planet saturn --site 35.68,139.77 --pixel-size 2.9 planet.png "planet, 16 bits.tif" >sky.csv 2>sky.err
rc=$?
[ "$rc" -eq 1 ] || fail "--planet without a time: exit $rc"
[ "$(wc -l <sky.csv)" -eq 1 ] || fail "--planet without a time wrote rows: $(cat sky.csv)"
[ "$(wc -l <sky.err)" -eq 2 ] && grep -q '^orvelan-measure: planet.png: .*--time' sky.err ||
  fail "--planet without a time: $(cat sky.err)"
"$measure" --planet saturn --site 35.68,139.77 --pixel-size 2.9 --time 2026-12-12T18:30 \
  --time-zone Asia/Tokyo planet.png | tail -n1 | grep -q ',68\.2,54\.85,' ||
  fail "--planet --time: $("$measure" --planet saturn --site 35.68,139.77 --pixel-size 2.9 \
    --time 2026-12-12T18:30 --time-zone Asia/Tokyo planet.png | tail -n1)"

# Bad options: exit 2, one line on stderr, nothing on stdout.
while IFS= read -r args; do
  # shellcheck disable=SC2086
  "$measure" $args >bad.out 2>bad.err
  rc=$?
  [ "$rc" -eq 2 ] || fail "'$args': exit $rc"
  [ -s bad.out ] && fail "'$args': wrote to stdout"
  [ "$(wc -l <bad.err)" -eq 1 ] || fail "'$args': stderr '$(cat bad.err)'"
done <<'CASES'
--zenith 400 planet.png
--zenith north planet.png
--colour red planet.png
--altitude 30 planet.png
--altitude 91 --pixel-size 2.9 planet.png
--adc-prism 2 --pixel-size 2.9 planet.png
--adc-prism 2 --lever 20 --angle 1 --pixel-size 2.9 planet.png
--planet saturn --site 35,139 --pixel-size 2.9 --time tonight planet.png
--focal-length 50 planet.png

CASES

# A file's name is written whole on its one line, a line end in it escaped; an empty name is
# refused in one line of our own (exit 2), before any file is opened.
"$measure" "$(printf 'two\nlines.png')" >nl.out 2>nl.err
rc=$?
[ "$rc" -eq 1 ] || fail "a name with a line end: exit $rc"
[ "$(wc -l <nl.err)" -eq 1 ] && grep -q '^orvelan-measure: two\\nlines\.png: ' nl.err ||
  fail "a name with a line end: stderr '$(cat nl.err)'"
"$measure" "" planet.png >empty.out 2>empty.err
rc=$?
[ "$rc" -eq 2 ] || fail "an empty name: exit $rc"
[ "$(cat empty.err)" = "orvelan-measure: an empty FILE name: give the name of a capture. See --help." ] ||
  fail "an empty name: stderr '$(cat empty.err)'"
[ -s empty.out ] && fail "an empty name: wrote to stdout"

"$measure" --version >version.out || fail "--version: exit $?"
[ "$(cat version.out)" = "orvelan-measure $version" ] || fail "--version: $(cat version.out)"
"$measure" --help >help.out || fail "--help: exit $?"
head -n1 help.out | grep -qF 'Usage: orvelan-measure [options] FILE...' || fail "--help: $(head -n1 help.out)"
grep -q -- '--zenith <DEG>' help.out || fail "--help lacks --zenith"
# Each option's help in a line or two of a terminal, no word broken across lines; the detail
# is the man page's.
long=$(awk '/^Options:/ { on = 1; next } on && /^$/ { on = 0 }
            on && /^  -/ { name = $1; lines[name] = 0 } on { lines[name]++ }
            END { for (n in lines) if (lines[n] > 2) print n }' help.out)
[ -z "$long" ] || fail "--help: more than two lines for $(echo $long)"
[ "$(wc -L <help.out)" -le 80 ] || fail "--help: a line wider than 80 columns"
awk 'prev ~ /[,_][a-z]+$/ && $1 ~ /^[a-z]+_/ { bad = 1 } { prev = $0 } END { exit bad }' \
  help.out || fail "--help breaks a column's name across lines"

[ "$failures" -eq 0 ] && echo "PASS: orvelan-measure"
exit $((failures > 0))
