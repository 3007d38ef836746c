#!/usr/bin/env bash
# Two runs with the same inputs give the same trace, and the trace shows the mascot at work.
set -euo pipefail
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for run in 1 2; do
  rm -f "$dir/RssMobbit.init"
  "$program" --headless --run-for 120 --trace - --settings "$dir/RssMobbit.init" \
    --news-server http://127.0.0.1:9/mobbit/ > "$dir/trace$run"
done
cmp "$dir/trace1" "$dir/trace2"
grep -q '"event":"window-move","x":1620,"y":870,"w":300,"h":210' "$dir/trace1"
grep -q '"event":"animation","type":"RANDAM"' "$dir/trace1"
grep -q '"event":"settings-written"' "$dir/trace1"
echo "same trace twice: $(wc -l < "$dir/trace1") events"
