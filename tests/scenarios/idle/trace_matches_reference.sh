#!/usr/bin/env bash
# Hours of headless runs are event for event the traces recorded while the main window still
# woke at every tick: the same draws, animations, balloons and reads at the same virtual times;
# and standing still, the window sleeps through most ticks.
# Usage: trace_matches_reference.sh PROGRAM HERE [--record]
set -euo pipefail
program=$1 here=$2 record=${3:-}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
source "$here/../trace_reference.sh"
run() {
  local name=$1
  run_against_reference "$@"
  [ "$record" = --record ] && return
  # An hour is about 109,000 ticks of 33 ms.
  local ticks wakeups
  ticks=$(sed -n 's/.*"event":"statistics","ticks":\([0-9]*\).*/\1/p' "$dir/$name.raw")
  wakeups=$(sed -n 's/.*"event":"statistics",.*"wakeups":\([0-9]*\).*/\1/p' "$dir/$name.raw")
  echo "$name: $wakeups wake-ups for $ticks ticks"
  if [ -z "$ticks" ] || [ "$ticks" -lt 100000 ] || [ $((wakeups * 5)) -ge "$ticks" ]; then
    echo "trace $name: the window did not sleep through its idle ticks" >&2
    exit 1
  fi
}
run idle --demo --run-for 3600 --script "$here/idle.script"
run moves --demo --run-for 3600 --script "$here/moves.script"
run dead-server --run-for 3600 --settings "$dir/RssMobbit.init" \
  --news-server http://127.0.0.1:9/mobbit/ --timeline-feed http://127.0.0.1:9/timeline.rss \
  --blog-feed http://127.0.0.1:9/blog.rss
echo "three hours as recorded: $(cat "$dir/idle" "$dir/moves" "$dir/dead-server" | wc -l) events"
