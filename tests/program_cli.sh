#!/usr/bin/env bash
# The window program's command line with no display at all: --help and --version print and
# end with 0, an unknown option ends with 2 and one line on stderr.
#   $1  the orvelan program
#   $2  its version, as the About box shows it
set -uo pipefail
orvelan=$1
version=$2
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$orvelan" "$@" >"$out" 2>"$err"; }

nodisplay --help || { echo "FAIL: --help ended with $?: $(cat "$err")"; exit 1; }
grep -q -- '--version' "$out" || { echo "FAIL: --help printed: $(cat "$out")"; exit 1; }
nodisplay --version || { echo "FAIL: --version ended with $?"; exit 1; }
[ "$(cat "$out")" = "orvelan $version" ] || { echo "FAIL: --version: $(cat "$out")"; exit 1; }
nodisplay --no-such-option
rc=$?
[ "$rc" -eq 2 ] || { echo "FAIL: unknown option ended with $rc"; exit 1; }
[ "$(wc -l <"$err")" -eq 1 ] && grep -q 'no-such-option' "$err" ||
  { echo "FAIL: unknown option said: $(cat "$err")"; exit 1; }
[ -s "$out" ] && { echo "FAIL: unknown option printed on stdout"; exit 1; }
# Help into a pipe whose reader has gone: a quiet end, not the death by SIGPIPE.
{ sleep 0.3; env -u DISPLAY "$orvelan" --help 2>"$err"; echo $? >"$out"; } | true
[ "$(cat "$out")" = 0 ] || { echo "FAIL: --help into a closed pipe ended with $(cat "$out")"; exit 1; }
# No display at all: one line on stderr and exit 1, not an abort.
env -u QT_QPA_PLATFORM DISPLAY= WAYLAND_DISPLAY= "$orvelan" >"$out" 2>"$err"
rc=$?
[ "$rc" -eq 1 ] || { echo "FAIL: without a display ended with $rc: $(cat "$err")"; exit 1; }
[ "$(wc -l <"$err")" -eq 1 ] && grep -q 'no display' "$err" ||
  { echo "FAIL: without a display said: $(cat "$err")"; exit 1; }
[ -s "$out" ] && { echo "FAIL: without a display printed on stdout"; exit 1; }
# A preferences file that is a FIFO is left alone: the window starts (and is stopped here)
# instead of waiting for a writer; the note says so before the window shows.
config=$(mktemp -d)
trap 'rm -f "$out" "$err"; rm -rf "$config"' EXIT
mkdir -p "$config/Orvelan" && mkfifo "$config/Orvelan/orvelan.conf"
XDG_CONFIG_HOME=$config QT_QPA_PLATFORM=offscreen timeout 3 "$orvelan" >"$out" 2>"$err"
grep -q 'orvelan.conf.* is not a regular file' "$err" ||
  { echo "FAIL: a FIFO of preferences: $(cat "$err")"; exit 1; }
echo "PASS: orvelan --help, --version and an unknown option without a display; no display; a FIFO of preferences"
