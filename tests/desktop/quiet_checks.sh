# Sourced by tests/desktop/run; called by wm_checks inside its openbox session. A full-screen
# xterm over the mascot's monitor keeps the demo's first notice from popping up over it; the
# balloon comes once the xterm leaves full-screen (wmctrl). Uses run's check and pids, wm_checks'
# wm_program_window, and work and program.

quiet_windows() {  # quiet_windows PID: how many windows the program shows
  xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l
}
quiet_has_balloon() { [ "$(quiet_windows "$1")" -gt 1 ]; }

quiet_checks() {
  for tool in xterm wmctrl; do
    if ! command -v $tool >/dev/null; then
      echo "desktop: quiet checks skipped: $tool is not installed"
      return 0
    fi
  done
  local pid term xterm_id
  XDG_CONFIG_HOME=$work/quiet-config "$program" --demo >"$work/quiet-mascot.log" 2>&1 &
  pid=$!
  pids+=($pid)
  wm_program_window $pid >/dev/null
  xterm -fullscreen -e sleep 120 2>/dev/null &
  term=$!
  pids+=($term)
  for _ in $(seq 50); do
    xterm_id=$(xdotool search --onlyvisible --class XTerm 2>/dev/null | head -1)
    [ -n "$xterm_id" ] && break
    sleep 0.1
  done
  check "the full-screen xterm is the active window" \
    wm_until 3 bash -c "xprop -root _NET_ACTIVE_WINDOW | grep -qi \"$(printf '0x%x' "$xterm_id")\""
  # The demo's first check comes 5 s after the start; without the xterm its notice's balloon
  # would be open well within 20 s.
  local seen=0
  for _ in $(seq 20); do
    sleep 1
    quiet_has_balloon $pid && seen=1
  done
  check "no balloon over a full-screen xterm" test "$seen" -eq 0
  wmctrl -i -r "$xterm_id" -b remove,fullscreen
  check "the balloon comes once the xterm leaves full-screen" wm_until 15 quiet_has_balloon $pid
  kill $pid $term 2>/dev/null
  wm_ended $pid
}
