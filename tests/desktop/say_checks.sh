# Sourced by tests/desktop/run: `rssmobbit --say` from a second process opens the running
# mascot's news balloon with the text, is refused where it should be, and never starts a mascot.
# Uses run's check, same, count, shot, program, work and pids.
say_title_pixels() {  # the most title text (blue pixels) on one 450 x 20 title line of PID
  local best=0 line lx ly n
  shot say-balloon
  for line in $(xwininfo -root -tree | awk '/"RssMobbit"/ && / 450x20\+/ {print $(NF - 1)}' |
    sort -u); do
    read -r lx ly < <(tr '+' ' ' <<<"${line#450x20}")
    n=$(count say-balloon "$lx" "$ly" 450 20 blue)
    [ "$n" -gt "$best" ] && best=$n
  done
  echo "$best"
}

say_checks() {
  echo "desktop: rssmobbit --say"
  local status pid title before
  before=$(xwininfo -root -tree | grep -c '"RssMobbit"')
  "$program" --say "" 2>"$work/say-empty.err"
  check "--say with an empty text is a usage error (status 2)" same "$?" 2
  "$program" --say "ビルドが終わりました" 2>"$work/say-none.err"
  status=$?
  check "--say with no mascot running fails with a reason (status 1)" \
    same "$status $(grep -c 'no mascot runs' "$work/say-none.err")" "1 1"
  check "--say starts no mascot" same "$(xwininfo -root -tree | grep -c '"RssMobbit"')" "$before"

  # No feed answers and none is checked: the only balloon is the notice's.
  local nofeed=http://127.0.0.1:9/
  XDG_CONFIG_HOME=$work/say-config "$program" --news-server $nofeed --blog-feed $nofeed \
    --timeline-feed $nofeed --check-interval 100000 >"$work/say-mascot.log" 2>&1 &
  pid=$!
  pids+=($pid)
  for _ in $(seq 50); do
    [ -n "$(xdotool search --onlyvisible --pid $pid 2>/dev/null)" ] && break
    sleep 0.1
  done
  "$program" --say "ビルドが終わりました" --link https://example.org/log 2>"$work/say.err"
  check "--say hands the notice to the running mascot (status 0)" same "$?" 0
  title=0
  for _ in $(seq 30); do
    sleep 1
    title=$(say_title_pixels)
    [ "$title" -gt 40 ] && break
  done
  check "the said notice opens the news balloon with its text" test "$title" -gt 40

  # Sixty more within a second or two are taken; the next one is a flood.
  local taken=0 i
  for i in $(seq 59); do
    "$program" --say "繰り返し $i" 2>/dev/null && taken=$((taken + 1))
  done
  "$program" --say "多すぎる" 2>"$work/say-flood.err"
  status=$?
  check "sixty notices a minute are taken, the sixty-first refused with a reason" \
    same "$taken $status $(grep -c 'refused the notice: more than one notice a second' \
      "$work/say-flood.err")" "59 1 1"
  kill $pid 2>/dev/null
}
