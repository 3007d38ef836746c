#!/usr/bin/env bash
# Notices said by other programs: each waits until the mascot stands free (no balloon, awake,
# shown, not quiet), then plays its printing act and opens a news balloon; the queue keeps the
# newest 20, a flood is refused, and none of it touches the feeds or the settings' dates.
set -euo pipefail
program=$1 here=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() {
  echo "$1" >&2
  exit 1
}
# No feed is reachable and none is checked within the runs: only what is said is presented.
feeds=(--news-server http://127.0.0.1:9/ --blog-feed http://127.0.0.1:9/b
  --timeline-feed http://127.0.0.1:9/t --check-interval 100000)
run() {
  local name=$1 seconds=$2
  "$program" --headless "${feeds[@]}" --settings "$dir/$name.init" --run-for "$seconds" \
    --script "$dir/$name.script" --trace "$dir/$name.trace" 2>"$dir/$name.err" || {
    cat "$dir/$name.err" >&2
    fail "run $name failed"
  }
}
# first_time NAME PATTERN: the virtual time of the first trace line matching it, or nothing.
first_time() { grep -m1 -- "$2" "$dir/$1.trace" | sed -E 's/^\{"t":([0-9]+),.*/\1/'; }

for name in quiet history hidden; do cp "$here/$name.script" "$dir/"; done

run quiet 40
presented=$(first_time quiet '"event":"say-presented"')
balloon=$(first_time quiet '"event":"balloon-open","kind":8')
echo "quiet: presented at ${presented:-?}, balloon at ${balloon:-?} ms"
grep -q '"event":"say","taken":true,"waiting":1' "$dir/quiet.trace" || fail "quiet: not taken"
[ -n "$presented" ] && [ "$presented" -ge 20000 ] && [ "$presented" -lt 20033 ] ||
  fail "quiet: not presented at the first tick after the quiet"
grep -q '"title":"ビルドが終わりました"' "$dir/quiet.trace" || fail "quiet: wrong title"
grep -q '"event":"animation","type":"PRINT","printType":"告知"' "$dir/quiet.trace" ||
  fail "quiet: no printing act of 告知"
[ -n "$balloon" ] && [ "$balloon" -gt "$presented" ] || fail "quiet: no news balloon"
# The feeds' dates stay the defaults: the settings file never learns of the notice.
[ "$(head -3 "$dir/quiet.init" | grep -c '^Fri, 1 Apr 2000 00:00:00')" = 3 ] ||
  fail "quiet: the feeds' dates changed"

run history 40
presented=$(first_time history '"event":"say-presented"')
wake=$(first_time history '"type":"WAKE"')
echo "history: woke at ${wake:-?}, presented at ${presented:-?} ms"
[ -n "$wake" ] && [ "$wake" -ge 20000 ] || fail "history: the history did not close at 20 s"
[ -n "$presented" ] && [ "$presented" -gt "$wake" ] || fail "history: presented while asleep"

run hidden 50
presented=$(first_time hidden '"event":"say-presented"')
echo "hidden: presented at ${presented:-?} ms"
[ -n "$presented" ] && [ "$presented" -ge 30000 ] && [ "$presented" -lt 30100 ] ||
  fail "hidden: not presented when shown again"

# 25 at once, then a close each: n5 comes first, n6 after it.
{
  for i in $(seq 0 24); do echo "at 1000 say n$i"; done
  echo "after 0 wait balloon 8"
  echo "after 1000 click close"
  echo "after 0 wait no-balloon"
  echo "after 0 wait balloon 8"
} >"$dir/queue.script"
run queue 60
titles=$(grep '"event":"say-presented"' "$dir/queue.trace" | sed -E 's/.*"title":"([^"]*)".*/\1/' |
  tr '\n' ' ')
echo "queue: presented $titles"
[ "$titles" = "n5 n6 " ] || fail "queue: expected n5 then n6"
[ "$(grep -c '"waiting":20' "$dir/queue.trace")" = 6 ] || fail "queue: more than 20 waited"

# 61 in one second: the last is refused and says why.
{ for i in $(seq 0 60); do echo "at 1000 say flood $i"; done; } >"$dir/flood.script"
run flood 5
[ "$(grep -c '"taken":true' "$dir/flood.trace")" = 60 ] || fail "flood: not 60 taken"
grep -q '"taken":false,"reason":"more than one notice a second' "$dir/flood.trace" ||
  fail "flood: the 61st was not refused"
echo "flood: 60 taken, the 61st refused"
