#!/usr/bin/env bash
# The examples of the README and of the guide (docs/guide/*.md beside it) run as a reader would
# run them, and what the text quotes of their output is what they print, so that the text cannot
# drift from the programs. Each file is checked on its own, in a scratch directory of its own.
#   $1  README.md
#   $2  the directory of orvelan-table, $3  that of orvelan-measure
#
# In a page, an HTML comment marks what is checked (it does not show on the page):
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
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
failures=0
total=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# check_file PAGE: run the examples marked in PAGE and compare what they print with the page.
check_file() {
local readme=$1
local work
work=$(mktemp -d "$top/page.XXXXXX")

# The page as files: run_N.sh, output_N.txt and figures_N.txt for the N-th script.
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

local count i script figure
count=$(find "$work" -name 'run_*.sh' | wc -l)
echo "$readme: $count examples"
total=$((total + count))
mkdir "$work/scratch"
for ((i = 1; i <= count; i++)); do
  script="$work/run_$i.sh"
  (cd "$work/scratch" && bash -euo pipefail "$script") >"$work/out_$i.txt" 2>"$work/err_$i.txt" ||
    fail "$readme example $i exited $?: $(head -n1 "$script"): $(head -c 300 "$work/err_$i.txt")"
  if [ -f "$work/output_$i.txt" ]; then
    # Each quoted line, in order, among the printed ones.
    awk 'NR == FNR { if ($0 != "") want[++n] = $0; next }
         k < n && $0 == want[k + 1] { k++ }
         END { if (k < n) { print want[k + 1]; exit 1 } }' \
      <(sed 's/[[:space:]]*$//' "$work/output_$i.txt") <(sed 's/[[:space:]]*$//' "$work/out_$i.txt") \
      >"$work/missing" || fail "$readme example $i: quoted line not printed: $(cat "$work/missing")"
  fi
  if [ -f "$work/figures_$i.txt" ]; then
    grep -oE -- '-?[0-9]+\.[0-9]+' "$work/out_$i.txt" | sort -u >"$work/printed"
    while IFS= read -r figure; do
      grep -qxF -- "$figure" "$work/printed" ||
        fail "$readme example $i: the page quotes $figure, not printed by: $(head -n1 "$script")"
    done <"$work/figures_$i.txt"
  fi
done
}

shopt -s nullglob
pages=("$readme" "$(dirname "$readme")"/docs/guide/*.md)
[ "${#pages[@]}" -gt 1 ] || fail "no guide pages in $(dirname "$readme")/docs/guide"
for page in "${pages[@]}"; do
  check_file "$page"
done
# The README and the guide held 14 examples when they were split; fewer means some were lost.
[ "$total" -ge 14 ] || fail "only $total examples marked in the README and the guide"

echo "$total examples checked in ${#pages[@]} pages"
[ "$failures" -eq 0 ] && echo "all README and guide examples print what the pages quote"
exit $((failures > 0))
