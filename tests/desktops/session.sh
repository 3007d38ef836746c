# Sourced by tests/desktops/run: starts one desktop headless and ends every process registered in
# `pids`. Needs `work` (a scratch folder). After start_desktop NAME, DISPLAY, the session bus,
# XDG_RUNTIME_DIR and XDG_CONFIG_HOME are set, `wm_pid` is the window manager's (or the Wayland
# compositor's) process and `shooter` says how to capture the screen; on failure `skip_reason`
# says why. The Wayland compositors run the program through their Xwayland.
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
    gnome-wayland) command -v gnome-shell >/dev/null && command -v Xwayland >/dev/null &&
      echo "gnome-shell --headless --wayland --virtual-monitor 1280x800" ;;
    sway) command -v sway >/dev/null && command -v Xwayland >/dev/null && echo "sway -V" ;;
    kwin-wayland) command -v kwin_wayland >/dev/null && command -v Xwayland >/dev/null &&
      echo "kwin_wayland --virtual --xwayland --width 1280 --height 800 --socket wayland-checks" ;;
    weston) command -v weston >/dev/null && command -v Xwayland >/dev/null &&
      echo "weston --backend=headless-backend.so --use-pixman --xwayland" ;;
  esac
}

# Sets `display` to the X display a Wayland compositor's log names after TEXT (its last
# mention), waiting up to TENTHS tenths of a second while the compositor lives. False when none.
wm_log_display() {  # wm_log_display TEXT TENTHS
  display=""
  for _ in $(seq "$2"); do
    display=$(grep -o "$1:[0-9]*" "$work/wm.log" | grep -o '[0-9]*$' | tail -1)
    [ -n "$display" ] && return 0
    kill -0 "$wm_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

start_desktop() {  # start_desktop NAME
  local command
  command=$(desktop_command "$1")
  if [ -z "$command" ]; then
    skip_reason="its window manager is not installed"
    return 1
  fi
  # Nothing of the desktop before.
  unset XAUTHORITY XDG_DATA_HOME DBUS_SYSTEM_BUS_ADDRESS WAYLAND_DISPLAY
  export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  # A bus of the session's own: the desktops register their services there, and the program
  # finds the tray and the do-not-disturb state there.
  # sway runs as another user, whose bar (the tray) must reach it too.
  local bus=(--session)
  [ "$1" = sway ] && bus=(--config-file="$(bus_config session "$work/session-bus")")
  dbus-daemon "${bus[@]}" --fork --nopidfile --print-address=4 --print-pid=5 \
    4>"$work/bus" 5>"$work/bus-pid" || {
    skip_reason="no session bus"
    return 1
  }
  pids+=("$(head -1 "$work/bus-pid")")
  export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/bus")
  shooter=x11
  case $1 in
    gnome-wayland)
      start_gnome_wayland "$command"
      return
      ;;
    sway)
      start_sway "$command"
      return
      ;;
    kwin-wayland)
      start_kwin_wayland "$command"
      return
      ;;
    weston)
      start_weston "$command"
      return
      ;;
  esac
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  if [ ! -s "$work/display" ]; then
    skip_reason="Xvfb did not start"
    return 1
  fi
  export DISPLAY=":$(head -1 "$work/display")"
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

# A bus from a configuration of our own (written to the scratch folder; its path is printed):
# open to every user of this machine, for the length of one desktop's checks.
bus_config() {  # bus_config TYPE SOCKET
  local services=""
  [ "$1" = session ] && services="<standard_session_servicedirs/>"
  cat >"$work/$1-bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>$1</type>
  <listen>unix:path=$2</listen>
  <auth>EXTERNAL</auth>
  $services
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
  echo "$work/$1-bus.conf"
}

# A system bus of the session's own: GNOME Shell asks it for logind and the like, and must get a
# quick "nobody there" rather than the host's services or a wait for none.
start_system_bus() {
  dbus-daemon --config-file="$(bus_config system "$work/system-bus")" --fork --nopidfile \
    --print-address=4 --print-pid=5 4>"$work/system-bus-address" 5>"$work/system-bus-pid" ||
    return 1
  pids+=("$(head -1 "$work/system-bus-pid")")
  export DBUS_SYSTEM_BUS_ADDRESS=$(head -1 "$work/system-bus-address")
}

# Leaves no lock or socket behind for the X displays a compositor's Xwayland had, once it is gone.
xwayland_displays=()
end_xwayland_displays() {
  local n owner
  for n in "${xwayland_displays[@]}"; do
    owner=$(tr -cd '0-9' 2>/dev/null <"/tmp/.X$n-lock") || continue
    kill -0 "$owner" 2>/dev/null && continue
    rm -f "/tmp/.X$n-lock" "/tmp/.X11-unix/X$n"
  done
  xwayland_displays=()
}

gnome_shell() {  # gnome_shell JAVASCRIPT: evaluates it in the shell (needs unsafe mode)
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.gnome.Shell.Eval "$1" 2>/dev/null
}

# GNOME Shell as a Wayland display server on a virtual monitor, with the Xwayland it starts.
# A small extension switches on unsafe mode, which its Screenshot and Eval calls need; the
# AppIndicator extension, where installed, is the StatusNotifier tray GNOME users have.
start_gnome_wayland() {  # start_gnome_wayland COMMAND
  local extension=$work/data/gnome-shell/extensions/unsafe@mobbit-checks display=""
  start_system_bus || {
    skip_reason="no system bus"
    return 1
  }
  export XDG_DATA_HOME=$work/data
  mkdir -p "$extension" "$XDG_CONFIG_HOME/glib-2.0/settings"
  cat >"$extension/metadata.json" <<'EOF'
{"uuid": "unsafe@mobbit-checks", "name": "Unsafe mode for the desktop checks",
 "description": "Lets the checks take screenshots and look at the shell over D-Bus",
 "shell-version": ["43", "44"]}
EOF
  cat >"$extension/extension.js" <<'EOF'
function init() {
  return {
    enable() { global.context.unsafe_mode = true; },
    disable() { global.context.unsafe_mode = false; },
  };
}
EOF
  # This session's settings only, and no welcome tour over the desktop.
  cat >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile" <<'EOF'
[org/gnome/shell]
enabled-extensions=['unsafe@mobbit-checks', 'ubuntu-appindicators@ubuntu.com']
welcome-dialog-last-shown-version='999'
EOF
  GSETTINGS_BACKEND=keyfile $1 >"$work/wm.log" 2>&1 &
  wm_pid=$!
  pids+=($wm_pid)
  if ! wm_log_display 'Using public X11 display ' 200; then
    skip_reason="GNOME Shell did not start Xwayland: $(tail -2 "$work/wm.log" | tr '\n' ' ')"
    return 1
  fi
  # Its Xwayland serves this display and the next one (for the session's own services).
  xwayland_displays+=("$display" $((display + 1)))
  export DISPLAY=":$display"
  export XAUTHORITY
  XAUTHORITY=$(ls -d "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -1)
  for _ in $(seq 200); do
    [ "$(gnome_shell 'Main.layoutManager._startingUp')" = "(true, 'false')" ] && break
    sleep 0.1
  done
  # It starts in the overview, which would take every click: the user leaves it first.
  gnome_shell 'Main.overview.hide()' >/dev/null
  for _ in $(seq 50); do
    [ "$(gnome_shell 'Main.overview.visible')" = "(true, 'false')" ] && break
    sleep 0.1
  done
  if [ "$(gnome_shell 'Main.overview.visible')" != "(true, 'false')" ] ||
    ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    skip_reason="GNOME Shell did not come up: $(tail -2 "$work/wm.log" | tr '\n' ' ')"
    return 1
  fi
  shooter=gnome
}

# sway with its Xwayland and its bar (a StatusNotifier tray), on a headless output. It refuses to
# run as root, so it runs as nobody, with a runtime folder of its own, and lets root's X clients
# (the checks and the program) in.
start_sway() {  # start_sway COMMAND
  local user=nobody group runtime=$work/wayland display="" socket
  if ! group=$(id -gn "$user" 2>/dev/null); then
    skip_reason="there is no user $user to run it as"
    return 1
  fi
  chmod 711 "$work"
  mkdir -m 700 "$runtime"
  chown "$user:$group" "$runtime"
  cat >"$work/sway.config" <<EOF
output HEADLESS-1 mode 1280x800 position 0 0
xwayland force
bar {
  position top
  tray_output *
}
EOF
  chmod 644 "$work/sway.config"
  # exec: started in the background, the process registered is sway itself.
  as_user() {
    exec env XDG_RUNTIME_DIR="$runtime" HOME="$runtime" setpriv --reuid="$user" \
      --regid="$group" --clear-groups "$@"
  }
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    as_user $1 -c "$work/sway.config" >"$work/wm.log" 2>&1 &
  wm_pid=$!
  pids+=($wm_pid)
  wm_log_display 'Starting Xwayland on ' 150
  socket=$(cd "$runtime" && ls wayland-* 2>/dev/null | grep -v lock | head -1)
  if [ -z "$display" ] || [ -z "$socket" ]; then
    skip_reason="sway did not start Xwayland: $(grep ERROR "$work/wm.log" | tail -1)"
    return 1
  fi
  xwayland_displays+=("$display")
  export DISPLAY=":$display"
  # Up once its Xwayland answers; then root's X clients are let in.
  for _ in $(seq 100); do
    (DISPLAY=:$display as_user xhost +si:localuser:root >/dev/null 2>&1) && break
    sleep 0.1
  done
  if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    skip_reason="sway's Xwayland did not come up or let no other user in"
    return 1
  fi
  shooter=grim
  wayland_runtime=$runtime wayland_socket=$socket
  sleep 1
}

# KWin as a Wayland compositor on a virtual framebuffer with its Xwayland. It is run from a copy
# of its binary: the file capability the installed one carries makes it refuse to start inside a
# container. Its session command tells the X display and the key to it.
start_kwin_wayland() {  # start_kwin_wayland COMMAND
  local binary
  binary=$(command -v kwin_wayland)
  cp "$binary" "$work/kwin_wayland"
  # shellcheck disable=SC2016 # expanded by the session command's shell
  "$work/kwin_wayland" ${1#kwin_wayland} --exit-with-session \
    "sh -c 'echo \$DISPLAY \$XAUTHORITY >$work/session; while [ -d $work ]; do sleep 1; done'" \
    >"$work/wm.log" 2>&1 &
  wm_pid=$!
  pids+=($wm_pid)
  for _ in $(seq 150); do
    [ -s "$work/session" ] && break
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$work/session" ]; then
    skip_reason="KWin did not start its session: $(tail -2 "$work/wm.log" | tr '\n' ' ')"
    return 1
  fi
  read -r DISPLAY XAUTHORITY <"$work/session"
  export DISPLAY XAUTHORITY
  xwayland_displays+=("${DISPLAY#:}")
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    skip_reason="KWin's Xwayland did not come up: $(tail -2 "$work/wm.log" | tr '\n' ' ')"
    return 1
  fi
  shooter=none
  sleep 1
}

# weston on its headless backend, drawn with pixman so that it can be shot; --debug lets its
# screenshooter client in. Its Xwayland starts at the first X client.
start_weston() {  # start_weston COMMAND
  local display=""
  $1 --width 1280 --height 800 --socket wayland-checks --debug >"$work/wm.log" 2>&1 &
  wm_pid=$!
  pids+=($wm_pid)
  if ! wm_log_display 'xserver listening on display ' 100; then
    skip_reason="weston did not offer an X display: $(tail -2 "$work/wm.log" | tr '\n' ' ')"
    return 1
  fi
  xwayland_displays+=("$display")
  export DISPLAY=":$display"
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    skip_reason="weston's Xwayland did not come up: $(tail -2 "$work/wm.log" | tr '\n' ' ')"
    return 1
  fi
  shooter=weston
  wayland_runtime=$XDG_RUNTIME_DIR wayland_socket=wayland-checks
}
