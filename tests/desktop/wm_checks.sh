# Sourced by tests/desktop/run after the bare-server checks: the mascot program on a desktop as
# users have one, with the openbox window manager and picom, in a nested X server that can change
# its size (Xephyr) as a monitor does. Uses run's check, same, saw, shot, pids, work, smoke,
# program and shots.

wm_program_window() {  # wm_program_window PID: the program's first visible window
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1)
    [ -n "$id" ] && break
    sleep 0.1
  done
  echo "$id"
}
wm_geometry() {  # wm_geometry WINDOW: "X Y WIDTH HEIGHT" in device pixels
  xdotool getwindowgeometry --shell "$1" 2>/dev/null | tr '\n' ' ' |
    awk '{for (i = 1; i <= NF; i++) {split($i, kv, "="); v[kv[1]] = kv[2]}
          print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"]}'
}
wm_until() {  # wm_until SECONDS COMMAND...: retries the command until it succeeds
  local tries=$(($1 * 10))
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}
wm_ended() {  # wm_ended PID: waits up to 5 s for the process to end, then gives its status
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  wait "$1" 2>/dev/null
}
wm_geometry_is() { [ "$(wm_geometry "$1")" = "$2" ]; }

wm_checks() {
  for tool in Xephyr openbox xrandr; do
    if ! command -v "$tool" >/dev/null; then
      echo "desktop: window-manager checks skipped: $tool is not installed"
      return 0
    fi
  done
  local outer=$DISPLAY
  Xephyr -displayfd 4 -screen 1280x800 -resizeable -nolisten tcp 4>"$work/wm-display" \
    >"$work/xephyr.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/wm-display" ] && break; sleep 0.1; done
  if [ ! -s "$work/wm-display" ]; then
    echo "  FAIL the nested X server did not start: $(tail -2 "$work/xephyr.log")"
    failures=$((failures + 1))
    return 0
  fi
  export DISPLAY=":$(head -1 "$work/wm-display")"
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  pids+=($!)
  picom --backend xrender --config /dev/null >"$work/wm-picom.log" 2>&1 &
  pids+=($!)
  sleep 1
  echo "desktop: openbox and picom on $DISPLAY (1280 x 800)"

  local config=$work/wm-config
  local settings=$config/RssMobbit/RssMobbit.init
  local pid id

  # The end a logout brings: SIGTERM, with nothing changed since the start.
  XDG_CONFIG_HOME=$config "$program" >"$work/wm-mascot.log" 2>&1 &
  pid=$!
  pids+=($pid)
  id=$(wm_program_window $pid)
  check "under openbox the mascot shows at 300 x 210 at the bottom right" \
    wm_until 3 wm_geometry_is "$id" "980 590 300 210"
  check "no settings file before anything changed" test ! -e "$settings"
  kill -TERM $pid
  wm_ended $pid
  check "SIGTERM ends the program normally" test $? -eq 0
  check "SIGTERM writes the settings file" grep -q '^mid' "$settings"

  # A smaller screen brings the mascot back inside it.
  XDG_CONFIG_HOME=$config "$program" >"$work/wm-mascot.log" 2>&1 &
  pid=$!
  pids+=($pid)
  id=$(wm_program_window $pid)
  wm_until 3 wm_geometry_is "$id" "980 590 300 210"
  xrandr -s 1024x768 >/dev/null 2>&1
  check "xrandr -s 1024x768 brings the mascot back to the bottom right" \
    wm_until 3 wm_geometry_is "$id" "724 558 300 210"
  xrandr -s 1280x800 >/dev/null 2>&1
  sleep 0.5
  check "growing the screen again leaves it where it is" wm_geometry_is "$id" "724 558 300 210"
  kill -TERM $pid
  wm_ended $pid

  # Scaled twice: the same mascot in twice the device pixels, drawn from the large frames.
  rm -f "$settings"
  QT_SCALE_FACTOR=2 XDG_CONFIG_HOME=$config "$program" >"$work/wm-scaled.log" 2>&1 &
  pid=$!
  pids+=($pid)
  id=$(wm_program_window $pid)
  check "QT_SCALE_FACTOR=2 shows 600 x 420 device pixels at the bottom right" \
    wm_until 3 wm_geometry_is "$id" "680 380 600 420"
  sleep 0.5
  shot wm-scaled
  # Sharp: the picture has edges a two-times enlargement would not have, pixels whose colour
  # differs from both neighbours to the left and to the right on the same row.
  local single
  single=$(convert "$shots/wm-scaled.png" -crop 600x420+680+380 +repage -depth 8 txt:- |
    awk -F'[(),:]' 'NR > 1 {c = $4 "," $5 "," $6; y = $2
      if (y == py && c != pc && pc != ppc && py == ppy) n++
      ppc = pc; ppy = py; pc = c; py = y} END {print n + 0}')
  check "the scaled mascot is drawn at the device's resolution" test "$single" -gt 200
  kill -TERM $pid
  wm_ended $pid

  # Typing into another program while a question's entry box opens: the keys stay there.
  "$smoke" --typist >"$work/typist.log" 2>&1 &
  local typist=$!
  pids+=($typist)
  saw_in "$work/typist.log" '^ready' || echo "desktop: the typist did not start" >&2
  # Its window is mapped a moment after it says ready, at the next turn of its event loop: the
  # user clicks into the field until it has the keyboard.
  typist_focused() {
    xdotool mousemove 200 230 click 1
    sleep 0.2
    [ "$(xdotool getwindowfocus getwindowpid 2>/dev/null)" = "$typist" ]
  }
  wm_until 3 typist_focused || echo "desktop: the typist never had the keyboard" >&2
  "$smoke" --question-after 800 >"$work/question.log" 2>&1 &
  pids+=($!)
  # Half the keys, then the rest once the box is open: on a loaded machine the other program may
  # take longer to start than the typing takes.
  xdotool type --delay 150 'abcdef'
  check "the question's entry box opened meanwhile" saw_in "$work/question.log" '^question open'
  xdotool type --delay 150 'ghijkl'
  check "every key reached the program being typed into" \
    saw_in "$work/typist.log" '^typist change abcdefghijkl$'
  check "the entry box took no key and no focus" \
    bash -c "! grep -q '^question \(change\|setfocus\)' '$work/question.log'"

  source tests/desktop/quiet_checks.sh
  quiet_checks

  export DISPLAY=$outer
}
