#!/usr/bin/env bash
# The desktop entry and the type of setup files as the package installs them: the entry is
# valid, opens a file (%f) of the type the MIME file declares, the desktop's MIME database takes
# that file and matches the setups' ending by it, and the program's help names the same ending.
#   $1  the configured desktop entry   $2  the configured MIME file   $3  the orvelan program
set -uo pipefail
desktop=$1
mime=$2
orvelan=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

hints=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $hints"
[ -z "$hints" ] || fail "desktop entry: $hints"
grep -qx 'Exec=orvelan %f' "$desktop" || fail "the entry does not pass a file: $(grep ^Exec= "$desktop")"
xmllint --noout "$mime" || fail "the MIME file is not well-formed XML"
type=$(xmllint --xpath 'string(//*[local-name()="mime-type"]/@type)' "$mime")
glob=$(xmllint --xpath 'string(//*[local-name()="glob"]/@pattern)' "$mime")
[ -n "$type" ] && [ -n "$glob" ] || fail "no type or glob in $mime"
grep -qx "MimeType=$type;" "$desktop" || fail "the entry's MimeType is not $type: $(grep ^MimeType= "$desktop")"

mkdir -p "$work/mime/packages"
cp "$mime" "$work/mime/packages/orvelan.xml"
update-mime-database "$work/mime" >"$work/update.log" 2>&1 || fail "update-mime-database: $(cat "$work/update.log")"
grep -qF ":$type:$glob" "$work/mime/globs2" || fail "the database has no $glob for $type: $(cat "$work/mime/globs2")"

env -u DISPLAY -u WAYLAND_DISPLAY "$orvelan" --help >"$work/help" 2>&1 || fail "orvelan --help: $(cat "$work/help")"
grep -qF "($glob," "$work/help" || fail "orvelan --help does not name $glob: $(grep -i file "$work/help")"
echo "PASS: $type ($glob) in the desktop entry, the MIME database and orvelan --help"
