# Sourced by the desktop checks and the desktop measurements: starts Xvfb on a free display with
# picom as the compositor, and ends every process registered in `pids` on exit, however the
# script ends. Needs `work` (a scratch folder) to be set. After start_x_session, DISPLAY is set;
# its status is 2 when no X server can be started at all.
pids=()
end_processes() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
  done
  pids=()
}

start_x_session() {  # start_x_session WIDTHxHEIGHT
  if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is not installed"
    return 2
  fi
  # Xvfb picks a free display itself and writes its number once it accepts clients.
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  if [ ! -s "$work/display" ]; then
    echo "Xvfb did not start: $(tail -3 "$work/xvfb.log")"
    return 2
  fi
  export DISPLAY=":$(head -1 "$work/display")"
  picom --backend xrender --config /dev/null >"$work/picom.log" 2>&1 &
  local picom=$!
  pids+=($picom)
  sleep 1
  if ! kill -0 "$picom" 2>/dev/null; then
    echo "picom did not start: $(tail -3 "$work/picom.log")"
    return 1
  fi
}
