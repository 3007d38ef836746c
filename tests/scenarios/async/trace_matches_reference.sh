#!/usr/bin/env bash
# With no network latency, the program's trace is event for event the one recorded before reads
# left the user-interface thread: the same draws, animations, balloons and reads at the same
# virtual times.
# Usage: trace_matches_reference.sh PROGRAM HERE [--record]
set -euo pipefail
program=$1 here=$2 record=${3:-}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
source "$here/../trace_reference.sh"
run_against_reference answer --demo --run-for 600 --script "$here/../demo/answer.script"
run_against_reference history --demo --run-for 600 --script "$here/history.script"
run_against_reference dead-server --run-for 1300 --settings "$dir/RssMobbit.init" \
  --news-server http://127.0.0.1:9/mobbit/ --timeline-feed http://127.0.0.1:9/timeline.rss \
  --blog-feed http://127.0.0.1:9/blog.rss
echo "three traces as recorded"
