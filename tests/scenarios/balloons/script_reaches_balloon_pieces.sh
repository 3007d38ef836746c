#!/usr/bin/env bash
# The real program with its built-in pictures and the demo news server: a script aims at the
# balloon's title and tweet button by name, and the browser is asked for the item's page and the
# tweet intent.
set -euo pipefail
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat > "$dir/script" <<'SCRIPT'
at 0 wait balloon 8
after 1000 move title
after 200 click title
after 300 click tweet
SCRIPT
"$program" --headless --demo --demo-db "$dir/news.db" --run-for 40 --script "$dir/script" \
  --trace - > "$dir/trace" 2> "$dir/errors"
grep -q '"event":"balloon-open","kind":8' "$dir/trace"
grep -q '"event":"url","url":"http://127.0.0.1:[0-9]*/mobbit/item/' "$dir/trace"
grep -q '"event":"url","url":"https://twitter.com/intent/tweet?text=%' "$dir/trace"
echo "balloon pieces reached: $(grep -c '"event":"url"' "$dir/trace") links opened"
