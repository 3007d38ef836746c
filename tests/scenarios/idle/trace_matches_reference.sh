#!/usr/bin/env bash
# Hours of headless runs are event for event the traces recorded while the main window still
# woke at every tick: the same draws, animations, balloons and reads at the same virtual times.
# The ports of the demo server and its temporary folder are left out, and so are the run's
# statistics, which count the wake-ups.
# Usage: trace_matches_reference.sh PROGRAM HERE [--record]
set -euo pipefail
program=$1 here=$2 record=${3:-}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
extra=()
# Reads away from the user-interface thread take no time in a reference run.
if "$program" --help 2>/dev/null | grep -q -- '--net-latency'; then extra=(--net-latency 0); fi
normalise() {
  sed -E -e 's#http://127\.0\.0\.1:[0-9]+/#http://127.0.0.1:PORT/#g' \
    -e 's#"path":"[^"]*/RssMobbit.init"#"path":"RssMobbit.init"#' |
    grep -v '"event":"statistics"' || true
}
run() {
  local name=$1
  shift
  "$program" --headless "${extra[@]}" --trace "$dir/$name.raw" "$@" 2> "$dir/$name.err" || {
    cat "$dir/$name.err" >&2
    echo "run $name failed" >&2
    exit 1
  }
  normalise < "$dir/$name.raw" > "$dir/$name"
  if [ "$record" = --record ]; then
    cp "$dir/$name" "$here/reference/$name.trace"
    return
  fi
  if ! diff -u "$here/reference/$name.trace" "$dir/$name"; then
    echo "trace $name differs from the reference" >&2
    exit 1
  fi
  # An hour is about 109,000 ticks of 33 ms; standing still, the window sleeps through most.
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
