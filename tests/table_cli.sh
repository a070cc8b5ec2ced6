#!/usr/bin/env bash
# orvelan-table as a user runs it: the start values, the row at 45 degrees against the
# window's read-outs, bad input, help, a full disk and a reader that goes away.
#   $1  the orvelan-table program
#   $2  its version, as the About box of the window shows it
set -uo pipefail
table=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# 86 rows and a header at the start values, with no display at all.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$table" >"$work/out.csv" 2>"$work/err" ||
  fail "default run: exit $?: $(cat "$work/err")"
[ "$(wc -l <"$work/out.csv")" -eq 87 ] || fail "default run: $(wc -l <"$work/out.csv") lines"
head -n1 "$work/out.csv" | grep -q '^altitude_deg,true_altitude_deg,lift_arcmin,' ||
  fail "csv header: $(head -n1 "$work/out.csv")"
[ -s "$work/err" ] && fail "default run wrote to stderr: $(cat "$work/err")"

# Altitude 45 in text: the numbers the window shows at start (B - G 0.63'', G - R 0.34'',
# 44.98 degrees, 0.96', 9.88 and 18.37 um, dGR 9.879 um = 0.340'', dBG 18.371 um = 0.632'').
"$table" --format text >"$work/out.txt" || fail "text run: exit $?"
# The text comes in panels of at most 100 columns, each led by the altitude: the row of 45 is
# its pieces, one per panel, put together.
row=$(awk '$1 == 45 { for (i = 2; i <= NF; i++) line = line " " $i } END { print 45 line }' \
  "$work/out.txt")
expected="45 44.98 0.96 0.63 0.34 9.88 18.37 9.879 18.371 0.340 0.632"
[ "$(echo "$row" | awk '{ $12 = $13 = $14 = ""; print }' | xargs)" = "$expected" ] ||
  fail "row 45: '$row', expected to start '$expected'"
[ "$(wc -L <"$work/out.txt")" -le 100 ] || fail "text wider than 100 columns"
grep -qF "bg_arcsec [″]" "$work/out.txt" || fail "text: arcseconds without their sign"

# Bad input: exit 2, one line on stderr, nothing on stdout.
while IFS= read -r args; do
  # shellcheck disable=SC2086
  "$table" $args >"$work/bad.out" 2>"$work/bad.err"
  rc=$?
  [ "$rc" -eq 2 ] || fail "'$args': exit $rc"
  [ -s "$work/bad.out" ] && fail "'$args': wrote to stdout"
  [ "$(wc -l <"$work/bad.err")" -eq 1 ] || fail "'$args': stderr '$(cat "$work/bad.err")'"
done <<'CASES'
--colour red
--elevation 150
--altitude 60:50
--wavelengths 650,530
--angle eleven
--planet saturn
--planet saturn --site 35,139 --elevation 100
--planet saturn --site 35,139 --time-zone Nowhere/Land
--from 22:00
--planet saturn --site 35,139 --from 24:00
--planet saturn --site 35,139 --time-zone Asia/Tokyo --from 04:00 --until 22:00
--planet saturn --site 35.68,139.77,40 --date 2026-12-12 --time-zone Asia/Tokyo --from 03:00 --until 04:00
--planet saturn --site 51.48,0 --time-zone Europe/London --date 2026-03-28 --from 01:30
--planet saturn --site 35,139 --time-zone UTC+23:59
CASES

# A night: Saturn from Tokyo on 2026-12-12, hourly, each row's local time on the Tokyo clock.
"$table" --planet saturn --site 35.68,139.77,40 --date 2026-12-12 --time-zone Asia/Tokyo \
  --step 60 >"$work/night.csv" 2>"$work/night.err" || fail "night: exit $?: $(cat "$work/night.err")"
head -n1 "$work/night.csv" | grep -q '^time_utc,time_local,sun_altitude_deg,planet_azimuth_deg,parallactic_angle_deg,planet_diameter_arcsec,altitude_deg,' ||
  fail "night header: $(head -n1 "$work/night.csv")"
[ "$(wc -l <"$work/night.csv")" -ge 5 ] || fail "night: $(wc -l <"$work/night.csv") lines"
awk -F, 'NR > 1 && $2 !~ /^2026-12-1[23]T[0-9][0-9]:00:00\+09:00$/ { bad = 1 } END { exit bad }' \
  "$work/night.csv" || fail "night: local times not on the Tokyo clock"
# The night is the Sun's at the site, whatever the computer's clock: with TZ=UTC and no
# --time-zone, Tokyo's evening from dusk, the same rows as on the Tokyo clock, and a warning
# line that the zone is far from the Sun there.
TZ=UTC "$table" --planet saturn --site 35.68,139.77,40 --date 2026-12-12 --step 60 \
  >"$work/utc.csv" 2>"$work/utc.err" || fail "night in UTC: exit $?: $(cat "$work/utc.err")"
[ "$(cut -d, -f1,3- "$work/utc.csv")" = "$(cut -d, -f1,3- "$work/night.csv")" ] ||
  fail "night in UTC: not Tokyo's rows: $(sed -n 2p "$work/utc.csv")"
sed -n 2p "$work/utc.csv" | grep -q '^2026-12-12T0[78]:00:00Z,2026-12-12T0[78]:00:00+00:00,' ||
  fail "night in UTC: first row $(sed -n 2p "$work/utc.csv")"
[ "$(wc -l <"$work/utc.err")" -eq 1 ] && grep -q '^orvelan-table: warning: time zone [A-Za-z/]*UTC ' "$work/utc.err" ||
  fail "night in UTC: stderr '$(cat "$work/utc.err")'"
# A part of the night: the schedule starts at --from with the setting there, across midnight.
"$table" --planet saturn --site 35.68,139.77,40 --date 2026-12-12 --time-zone Asia/Tokyo \
  --pixel-size 2.9 --adc-prism 2 --schedule 0.5 --from 22:05 --until 00:10 \
  >"$work/part.csv" 2>"$work/part.err" || fail "part: exit $?: $(cat "$work/part.err")"
sed -n 2p "$work/part.csv" | grep -q '^2026-12-12T13:05:00Z,2026-12-12T22:05:00+09:00,' ||
  fail "part: first line $(sed -n 2p "$work/part.csv")"
tail -n1 "$work/part.csv" | grep -q '^2026-12-12T15:00:00Z,' ||
  fail "part: last line $(tail -n1 "$work/part.csv")"
# The night the clocks go back in London: the text begins with the zone, and each clock time
# carries its offset, so 01:30 before the change and 01:30 after it read apart.
"$table" --planet saturn --site 51.48,0 --date 2026-10-24 --time-zone Europe/London \
  --step 30 --format text >"$work/back.txt" 2>"$work/back.err" || fail "clocks back: exit $?"
[ "$(head -n1 "$work/back.txt")" = "time zone: Europe/London (UTC+01:00, then UTC+00:00)" ] ||
  fail "clocks back: first line '$(head -n1 "$work/back.txt")'"
grep -q ' 01:30+01:00 ' "$work/back.txt" && grep -q ' 01:30+00:00 ' "$work/back.txt" ||
  fail "clocks back: no 01:30 with both offsets"
[ -z "$(awk 'NR > 2 && /^$/ { exit } NR > 2 { print $2 }' "$work/back.txt" | sort | uniq -d)" ] ||
  fail "clocks back: two rows read alike"
# The midnight sun: the header alone, the reason on stderr, and success.
"$table" --planet saturn --site 78.2,15.6 --date 2026-06-21 --time-zone Europe/Oslo \
  >"$work/none.csv" 2>"$work/none.err" || fail "midnight sun: exit $?"
[ "$(wc -l <"$work/none.csv")" -eq 1 ] || fail "midnight sun: $(wc -l <"$work/none.csv") lines"
grep -q 'only while the Sun is up' "$work/none.err" || fail "midnight sun said: $(cat "$work/none.err")"

# Filters and cameras by name, the user's own curves among them (from their data folder): the
# columns of --bands; a name unknown or a file that cannot be read is bad input naming it.
mkdir -p "$work/data/Orvelan/curves/filters" "$work/data/Orvelan/curves/cameras"
printf 'nm,T\n600,0\n610,1\n690,1\n700,0\n' >"$work/data/Orvelan/curves/filters/my-red.csv"
printf '600,0\n610,1\n620,one\n' >"$work/data/Orvelan/curves/filters/broken.csv"
printf '600,0\n610,1e308\n690,1\n700,0\n' >"$work/data/Orvelan/curves/filters/huge.csv"
printf '590,O\n600,1\n700,1\n' >"$work/data/Orvelan/curves/filters/typo.csv"
printf '600,0\n610,1\n690,1\n700,0\n' >"$work/data/Orvelan/curves/filters/CaseA.csv"
printf '600,0\n610,1\n690,1\n700,0\n' >"$work/data/Orvelan/curves/filters/casea.csv"
mkfifo "$work/data/Orvelan/curves/filters/pipe.csv"
bands_header='r_effective_nm,g_effective_nm,b_effective_nm,r_smear_px,g_smear_px,b_smear_px'
while IFS='|' read -r args expected rc; do
  # shellcheck disable=SC2086
  XDG_DATA_HOME="$work/data" "$table" --altitude 30 --pixel-size 2.9 $args \
    >"$work/named.out" 2>"$work/named.err"
  got=$?
  [ "$got" -eq "$rc" ] || fail "'$args': exit $got: $(cat "$work/named.err")"
  if [ "$rc" -eq 0 ]; then
    head -n1 "$work/named.out" | grep -q ",$bands_header\$" || fail "'$args': header $(head -n1 "$work/named.out")"
    [ "$(wc -l <"$work/named.out")" -eq 2 ] || fail "'$args': $(wc -l <"$work/named.out") lines"
  else
    [ "$(wc -l <"$work/named.err")" -eq 1 ] && grep -qF -- "$expected" "$work/named.err" ||
      fail "'$args': stderr '$(cat "$work/named.err")', expected '$expected'"
    [ -s "$work/named.out" ] && fail "'$args': wrote to stdout"
  fi
done <<'CASES'
--filters rgb||0
--filters rgb --camera colour-cmos||0
--filters my-red,methane-889,uv-320-380 --camera mono-bsi||0
--filters luminance --camera colour-cmos||0
--filters nothing|--filters 'nothing': 'nothing' is none of ir-pass-685, luminance, methane-889, rgb, uv-320-380, my-red (your own|2
--filters broken,rgb,rgb|broken.csv' line 3: '620,one' is not numbers|2
--filters huge --camera colour-cmos|huge.csv' line 2: the value 1e+308 is above 1000000|2
--filters typo --camera colour-cmos|typo.csv' line 1: '590,O' is not numbers|2
--filters casea --camera colour-cmos|file names that differ only in case|2
--filters pipe|pipe.csv': Not a regular file: it is a FIFO|2
--camera mono-bsi|the three channels would see the same band|2
--filters rgb --wavelengths 650,550,450|--wavelengths does not go with --filters|2
CASES

"$table" --help >"$work/help" 2>&1 || fail "--help: exit $?"
grep -q -- '--filters <SET|R,G,B>' "$work/help" && grep -q -- '--camera <NAME>' "$work/help" ||
  fail "--help lacks --filters or --camera"
grep -q -- '--pixel-size <UM>' "$work/help" || fail "--help lacks --pixel-size"
# Each option's help in a line or two of a terminal; the detail is the man page's.
long=$(awk '/^Options:/ { on = 1; next } on && /^$/ { on = 0 }
            on && /^  -/ { name = $1; lines[name] = 0 } on { lines[name]++ }
            END { for (n in lines) if (lines[n] > 2) print n }' "$work/help")
[ -z "$long" ] || fail "--help: more than two lines for $(echo $long)"
[ "$(wc -L <"$work/help")" -le 80 ] || fail "--help: a line wider than 80 columns"
"$table" --version | grep -qx "orvelan-table $version" || fail "--version"

# A write that fails is an error, not a success.
if [ -w /dev/full ]; then
  "$table" >/dev/full 2>"$work/full.err" && fail "a full disk reported success"
  grep -q 'orvelan-table' "$work/full.err" || fail "no message for a full disk"
fi

# A reader that goes before the table is written (orvelan-table | head, the head done): a
# quiet end with 0, not the death by SIGPIPE, and not a word.
{ sleep 0.3; "$table" 2>"$work/pipe.err"; echo $? >"$work/pipe.rc"; } | true
[ "$(cat "$work/pipe.rc")" = 0 ] || fail "a closed pipe: exit $(cat "$work/pipe.rc")"
[ -s "$work/pipe.err" ] && fail "a closed pipe: stderr '$(cat "$work/pipe.err")'"

[ "$failures" -eq 0 ] && echo "PASS: orvelan-table"
exit $((failures > 0))
