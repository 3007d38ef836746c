# Sourced by tests/desktops/run: starts one desktop headless and ends every process registered in
# `pids`. Needs `work` (a scratch folder). After start_desktop NAME, DISPLAY, the session bus,
# XDG_RUNTIME_DIR and XDG_CONFIG_HOME are set and `wm_pid` is the window manager's process; on
# failure `skip_reason` says why.
# `pids` and end_processes, as the bare X server's checks keep them.
source tests/desktop/xsession.sh

# The window manager's command line for a desktop, or nothing when it is not installed.
desktop_command() {
  case $1 in
    mutter) command -v mutter >/dev/null && echo "mutter --x11 --replace --sm-disable" ;;
    kwin) command -v kwin_x11 >/dev/null && echo "kwin_x11 --replace" ;;
    xfce) command -v xfwm4 >/dev/null && command -v xfce4-panel >/dev/null &&
      echo "xfwm4 --compositor=on --sm-client-disable" ;;
    openbox) command -v openbox >/dev/null && command -v picom >/dev/null &&
      echo "openbox --sm-disable" ;;
  esac
}

start_desktop() {  # start_desktop NAME
  local command
  command=$(desktop_command "$1")
  if [ -z "$command" ]; then
    skip_reason="its window manager is not installed"
    return 1
  fi
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  if [ ! -s "$work/display" ]; then
    skip_reason="Xvfb did not start"
    return 1
  fi
  export DISPLAY=":$(head -1 "$work/display")"
  export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  # A bus of the session's own: the desktops register their services there, and the program
  # finds the tray and the do-not-disturb state there.
  dbus-daemon --session --fork --nopidfile --print-address=4 --print-pid=5 \
    4>"$work/bus" 5>"$work/bus-pid" || {
    skip_reason="no session bus"
    return 1
  }
  pids+=("$(head -1 "$work/bus-pid")")
  export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/bus")
  KWIN_COMPOSE=O2 $command >"$work/wm.log" 2>&1 &
  wm_pid=$!
  pids+=($wm_pid)
  case $1 in
    openbox)
      picom --backend xrender --config /dev/null >"$work/picom.log" 2>&1 &
      pids+=($!)
      ;;
    xfce)
      # The panel with its notification area, a StatusNotifier host.
      xfce4-panel --sm-client-disable >"$work/panel.log" 2>&1 &
      pids+=($!)
      ;;
  esac
  # Up once it has claimed the window manager's selection.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  sleep 1
  if ! kill -0 "$wm_pid" 2>/dev/null; then
    skip_reason="the window manager did not start: $(tail -2 "$work/wm.log" | tr '\n' ' ')"
    return 1
  fi
}
