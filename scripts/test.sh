#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. the whole ctest suite (unit, widget, monkey, sweep, end-to-end under Xvfb);
#   2. clang-tidy over the sources;
#   3. the whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer;
#   4. a Release build (-O3) of both programs and the model tests, which it runs;
#   5. the Debian package, installed on this machine and started as a user would.
# Every build here treats a compiler warning as an error (ORVELAN_WERROR).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# Each stage's time, printed at the end of the run (also when a stage fails).
stage_names=()
stage_seconds=()
stage_started=$SECONDS
stage() {
  stage_finish
  echo "== $1"
  stage_names+=("$1")
  stage_started=$SECONDS
}
stage_finish() {
  [ ${#stage_names[@]} -gt ${#stage_seconds[@]} ] && stage_seconds+=($((SECONDS - stage_started)))
  return 0
}
stage_report() {
  stage_finish
  echo "== stage times"
  local i
  for i in "${!stage_names[@]}"; do
    printf '%-22s %4d min %02d s\n' "${stage_names[$i]}" $((stage_seconds[i] / 60)) $((stage_seconds[i] % 60))
  done
  printf '%-22s %4d min %02d s\n' "total" $((SECONDS / 60)) $((SECONDS % 60))
}
trap stage_report EXIT

stage "install"

bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen

stage "build and test"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVELAN_WERROR=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

stage "clang-tidy"
bash scripts/tidy.sh build

stage "sanitizers"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVELAN_SANITIZE=ON \
  -DORVELAN_BUILD_BENCH=OFF -DORVELAN_MAN_PAGES=OFF -DORVELAN_WERROR=ON
cmake --build build-sanitize -j"$jobs"
# Any report fails the run: ASan and UBSan abort with a non-zero exit on the first one, and
# leaks count. The suppressions name one system library's own buffer (see scripts/lsan.supp).
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

stage "Release build"
# The build a packager makes: -O3 brings warnings of its own.
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DORVELAN_WERROR=ON \
  -DORVELAN_BUILD_BENCH=OFF -DORVELAN_MAN_PAGES=OFF
cmake --build build-release -j"$jobs" --target orvelan orvelan-table model_test
build-release/tests/model_test

stage "Debian package"
bash scripts/check-deb.sh build
