# Sourced by tests/desktop/run; called by wm_checks inside its openbox session. A full-screen
# xterm over the mascot's monitor keeps the demo's first notice from popping up over it; the
# balloon comes once the xterm leaves full-screen (wmctrl). Uses run's check and pids, wm_checks'
# wm_program_window, and work and program.

quiet_windows() {  # quiet_windows PID: how many windows the program shows
  xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l
}
quiet_has_balloon() { [ "$(quiet_windows "$1")" -gt 1 ]; }
quiet_above() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_ABOVE; }
quiet_xterm() {  # quiet_xterm: the full-screen xterm's window, once it shows
  local id
  for _ in $(seq 50); do
    id=$(xdotool search --onlyvisible --class XTerm 2>/dev/null | head -1)
    [ -n "$id" ] && break
    sleep 0.1
  done
  echo "$id"
}
# quiet_stacked_below LOWER UPPER: LOWER comes before UPPER in the window manager's stacking list
quiet_stacked_below() {
  xprop -root _NET_CLIENT_LIST_STACKING | tr ',' '\n' | sed -n 's/.*\(0x[0-9a-f]*\).*/\1/p' |
    awk -v lower="$(printf '0x%x' "$1")" -v upper="$(printf '0x%x' "$2")" \
      '$1 == lower {l = NR} $1 == upper {u = NR} END {exit !(l && u && l < u)}'
}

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
  xterm_id=$(quiet_xterm)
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

  # "常に手前に表示" checked: below a full-screen xterm the mascot gives up being above, and takes
  # it back once the xterm leaves full-screen; the choice stays in the settings file.
  local config=$work/quiet-topmost settings id
  settings=$config/RssMobbit/RssMobbit.init
  mkdir -p "$config/RssMobbit"
  # Line 4 is "最前面" in code page 932.
  printf 'Fri, 1 Apr 2000 00:00:00\r\n%.0s' 1 2 3 >"$settings"
  printf '\x8d\xc5\x91\x4f\x96\xca\r\nmid\r\n' >>"$settings"
  XDG_CONFIG_HOME=$config "$program" >"$work/quiet-topmost.log" 2>&1 &
  pid=$!
  pids+=($pid)
  id=$(wm_program_window $pid)
  check "the topmost mascot is above the others" wm_until 3 quiet_above "$id"
  xterm -fullscreen -e sleep 120 2>/dev/null &
  term=$!
  pids+=($term)
  xterm_id=$(quiet_xterm)
  check "under a full-screen xterm it is no longer above" wm_until 4 bash -c "! xprop -id $id _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE"
  check "and is stacked below the xterm" wm_until 2 quiet_stacked_below "$id" "$xterm_id"
  wmctrl -i -r "$xterm_id" -b remove,fullscreen
  check "above again once the xterm leaves full-screen" wm_until 4 quiet_above "$id"
  kill -TERM $pid
  wm_ended $pid
  kill $term 2>/dev/null
  check "the settings file still says topmost" env LC_ALL=C grep -q $'^\x8d\xc5\x91\x4f\x96\xca' "$settings"
}
