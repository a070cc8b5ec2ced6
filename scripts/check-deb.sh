#!/usr/bin/env bash
# Makes the Debian package, installs it on this machine as a user would (dpkg -i, then
# apt-get -f install for anything missing), checks what it put in place, and runs the
# installed program through the end-to-end user session under Xvfb.
# Usage: scripts/check-deb.sh [BUILD_DIR]   (a configured and built tree; default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

rm -f "$build"/orvelan_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/orvelan_*.deb)
echo "package: $deb"
echo "depends: $(dpkg-deb -f "$deb" Depends)"
# The planner module links Qt Charts; dpkg-shlibdeps must have found it.
dpkg-deb -f "$deb" Depends | grep -q 'libqt6charts6' || { echo "no dependency on Qt Charts" >&2; exit 1; }
# Captures: FITS through cfitsio, TIFF through Qt's image format plugins.
for dep in libcfitsio10 qt6-image-formats-plugins; do
  dpkg-deb -f "$deb" Depends | grep -q "$dep" || { echo "no dependency on $dep" >&2; exit 1; }
done

"${sudo[@]}" dpkg -i "$deb" || true
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -f install -y -q
dpkg-query -W -f='${Status}\n' orvelan | grep -q 'install ok installed'

for f in /usr/bin/orvelan /usr/bin/orvelan-table /usr/bin/orvelan-measure \
         /usr/lib/orvelan/orvelan-planner.so /usr/share/man/man1/orvelan.1.gz \
         /usr/share/man/man1/orvelan-table.1.gz /usr/share/man/man1/orvelan-measure.1.gz \
         /usr/share/applications/orvelan.desktop /usr/share/mime/packages/orvelan.xml \
         /usr/share/icons/hicolor/scalable/apps/orvelan.svg \
         /usr/share/icons/hicolor/256x256/apps/orvelan.png \
         /usr/share/doc/orvelan/copyright /usr/share/doc/orvelan/changelog.gz \
         /usr/share/doc/orvelan/README.md.gz /usr/share/doc/orvelan/docs/guide/README.md \
         /usr/share/doc/orvelan/docs/window.png; do
  [ -f "$f" ] || { echo "missing after install: $f" >&2; exit 1; }
done
# Not even a hint (two main categories would list the program twice in menus).
hints=$(desktop-file-validate /usr/share/applications/orvelan.desktop 2>&1)
[ -z "$hints" ] || { echo "desktop entry: $hints" >&2; exit 1; }
for program in /usr/bin/orvelan /usr/bin/orvelan-table /usr/bin/orvelan-measure; do
  ! readelf -S --wide "$program" | grep -q ' \.symtab ' ||
    { echo "not stripped: $program" >&2; exit 1; }
done
# The installed table program, with no display, and its man page.
[ "$(env -u DISPLAY /usr/bin/orvelan-table | wc -l)" -eq 87 ] ||
  { echo "orvelan-table did not print 86 rows" >&2; exit 1; }
zcat /usr/share/man/man1/orvelan-table.1.gz | grep -qF -- '\-\-wavelengths' ||
  { echo "the man page of orvelan-table lacks its options" >&2; exit 1; }

# The session opens the planner too: the installed program finds and loads its module.
bash tests/e2e/user_session.sh /usr/bin/orvelan "$build/tests/e2e/e2e_close_request"
echo "PASS: the installed package runs"
