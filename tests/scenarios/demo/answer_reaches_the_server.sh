#!/usr/bin/env bash
# rssmobbit --headless --demo with a scripted user: two notices are shown and closed, a question
# is answered, and the news server then lists the answer with its Japanese text intact.
set -euo pipefail
program=$1 newsd=$2 here=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$program" --headless --demo --demo-db "$dir/news.sqlite" --run-for 3600 \
  --script "$here/answer.script" --trace "$dir/trace" 2> "$dir/stderr" || {
  cat "$dir/stderr" >&2
  tail -n 20 "$dir/trace" >&2
  exit 1
}
test "$(grep -c '"event":"balloon-open","kind":8' "$dir/trace")" -ge 2
grep -q '"event":"balloon-open","kind":15' "$dir/trace"
grep -q '"event":"http","method":"POST"' "$dir/trace"
grep -q '"event":"animation","type":"REVERENCE"' "$dir/trace"
"$newsd" answers --db "$dir/news.sqlite" > "$dir/answers"
cat "$dir/answers"
grep -q '"answer":"毎日見てます' "$dir/answers"
grep -q '応援してます！' "$dir/answers"
