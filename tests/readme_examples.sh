#!/usr/bin/env bash
# The README's examples run as a reader would run them, and what the README quotes of their
# output is what they print, so that the text cannot drift from the programs.
#   $1  README.md
#   $2  the directory of orvelan-table, $3  that of orvelan-measure
#
# In the README, an HTML comment marks what is checked (it does not show on the page):
#   <!-- run -->      the next indented block is a shell script, run in a scratch directory
#                     shared by the examples (so that a later one may read an earlier one's
#                     files); it must exit 0
#   <!-- output -->   the next indented block: lines the last script printed, in that order
#                     (others may come between them)
#   <!-- figures -->  up to <!-- /figures -->: every number with a decimal point (a minus
#                     sign − as -, a + dropped) is one of the last script's output's numbers
set -uo pipefail
readme=$1
export PATH="$(cd "$2" && pwd):$(cd "$3" && pwd):$PATH"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The README as files: run_N.sh, output_N.txt and figures_N.txt for the N-th script.
awk -v dir="$work" '
  function flush() { block = ""; target = "" }
  /^<!-- run -->/ { n++; target = dir "/run_" n ".sh"; started = 0; next }
  /^<!-- output -->/ { target = dir "/output_" n ".txt"; started = 0; next }
  /^<!-- figures -->/ { figures = 1; next }
  /^<!-- \/figures -->/ { figures = 0; next }
  figures {
    line = $0
    gsub(/−/, "-", line)
    while (match(line, /-?[0-9]+\.[0-9]+/)) {
      print substr(line, RSTART, RLENGTH) >> (dir "/figures_" n ".txt")
      line = substr(line, RSTART + RLENGTH)
    }
  }
  target != "" {
    if (/^    /) { print substr($0, 5) >> target; started = 1; next }
    if (/^$/ && started) { print "" >> target; next }
    if (/^$/) next
    target = ""
  }
' "$readme"

count=$(find "$work" -name 'run_*.sh' | wc -l)
[ "$count" -ge 8 ] || fail "only $count examples marked in $readme"
mkdir "$work/scratch"
for ((i = 1; i <= count; i++)); do
  script="$work/run_$i.sh"
  (cd "$work/scratch" && bash -euo pipefail "$script") >"$work/out_$i.txt" 2>"$work/err_$i.txt" ||
    fail "example $i exited $?: $(head -n1 "$script"): $(head -c 300 "$work/err_$i.txt")"
  if [ -f "$work/output_$i.txt" ]; then
    # Each quoted line, in order, among the printed ones.
    awk 'NR == FNR { if ($0 != "") want[++n] = $0; next }
         k < n && $0 == want[k + 1] { k++ }
         END { if (k < n) { print want[k + 1]; exit 1 } }' \
      <(sed 's/[[:space:]]*$//' "$work/output_$i.txt") <(sed 's/[[:space:]]*$//' "$work/out_$i.txt") \
      >"$work/missing" || fail "example $i: quoted line not printed: $(cat "$work/missing")"
  fi
  if [ -f "$work/figures_$i.txt" ]; then
    grep -oE -- '-?[0-9]+\.[0-9]+' "$work/out_$i.txt" | sort -u >"$work/printed"
    while IFS= read -r figure; do
      grep -qxF -- "$figure" "$work/printed" ||
        fail "example $i: the README quotes $figure, not printed by: $(head -n1 "$script")"
    done <"$work/figures_$i.txt"
  fi
done

[ "$failures" -eq 0 ] && echo "all README examples print what the README quotes"
exit $((failures > 0))
