#!/usr/bin/env bash
# With no network latency, the program's trace is event for event the one recorded before reads
# left the user-interface thread: the same draws, animations, balloons and reads at the same
# virtual times. The ports of the demo server and its temporary folder are left out, and so are
# the run's statistics (the wake-ups).
set -euo pipefail
program=$1 here=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
normalise() {
  sed -E -e 's#http://127\.0\.0\.1:[0-9]+/#http://127.0.0.1:PORT/#g' \
    -e 's#"path":"[^"]*/RssMobbit.init"#"path":"RssMobbit.init"#' -e '/"event":"statistics"/d'
}
run() {
  local name=$1
  shift
  "$program" --headless --net-latency 0 --trace - "$@" 2> "$dir/$name.err" | normalise > "$dir/$name"
  if ! diff -u "$here/reference/$name.trace" "$dir/$name"; then
    cat "$dir/$name.err" >&2
    echo "trace $name differs from the reference" >&2
    exit 1
  fi
}
run answer --demo --run-for 600 --script "$here/../demo/answer.script"
run history --demo --run-for 600 --script "$here/history.script"
run dead-server --run-for 1300 --settings "$dir/RssMobbit.init" \
  --news-server http://127.0.0.1:9/mobbit/ --timeline-feed http://127.0.0.1:9/timeline.rss \
  --blog-feed http://127.0.0.1:9/blog.rss
echo "three traces as recorded"
