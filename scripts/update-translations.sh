#!/usr/bin/env bash
# Refreshes translations/orvelan_en.ts from the sources: new texts come in unfinished, texts
# no longer in the sources are dropped. Translate the unfinished entries (Qt Linguist,
# /usr/lib/qt6/bin/linguist, or by hand), then build: CMake compiles the .ts into the program.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || lupdate=lupdate
"$lupdate" -locations none -no-ui-lines -no-obsolete -source-language ja -target-language en \
  src -ts translations/orvelan_en.ts "$@"
