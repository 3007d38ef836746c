# Sourced by tests/desktops/run: the user's checks, the same on every desktop. Uses program,
# shots, work, pids, failures, rows and wm_pid.

dk_check() {  # dk_check NAME DESCRIPTION COMMAND...
  local name=$1 what=$2
  shift 2
  if "$@"; then
    echo "  ok   $what"
    rows+=("$name:ok")
  elif [ -n "${own_faults[$name]:-}" ]; then
    # A failure known to be the desktop's own is said with its reason and counted apart.
    echo "  OWN  $what: ${own_faults[$name]}"
    rows+=("$name:$desktop_name's-own")
    own=$((own + 1))
  else
    echo "  FAIL $what"
    rows+=("$name:FAIL")
    failures=$((failures + 1))
  fi
}
# The checks a desktop fails by a fault of its own (shown by other programs too), each with the
# reason; only these may fail there without failing the run.
declare -A own_faults=()
dk_own_faults() {  # dk_own_faults DESKTOP
  own_faults=()
  case $1 in
    weston)
      local mouse="weston's headless Xwayland segfaults at the first XTEST pointer event (an"
      mouse+=" xterm alone too; its seat has no pointer), ending every X program: no mouse check,"
      mouse+=" nor any after it, can run there"
      local keyboard="weston gives no X window the keyboard (the X focus stays PointerRoot):"
      keyboard+=" there is nothing to keep"
      own_faults=([balloonfocus]=$keyboard [focus2]=$keyboard [clickthrough]=$mouse
        [drag]=$mouse [hide]=$mouse [second]=$mouse [skip2]=$mouse [ontop]=$mouse
        [quit]=$mouse [settings]=$mouse)
      ;;
  esac
}
dk_until() {  # dk_until SECONDS COMMAND...: retries until the command succeeds
  local tries=$(($1 * 10))
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
# Xwayland's root window holds nothing of what is on the screen: there the compositor shoots it.
dk_shot() {
  case $shooter in
    gnome)
      gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell/Screenshot \
        --method org.gnome.Shell.Screenshot.Screenshot false false "$shots/$1.png" >/dev/null
      ;;
    grim)
      XDG_RUNTIME_DIR=$wayland_runtime WAYLAND_DISPLAY=$wayland_socket grim "$shots/$1.png"
      ;;
    weston)
      # Its screenshooter writes into the folder it runs in, under a name of its own.
      rm -rf "$work/shooter" && mkdir "$work/shooter" && (
        cd "$work/shooter" &&
          XDG_RUNTIME_DIR=$wayland_runtime WAYLAND_DISPLAY=$wayland_socket \
            timeout 10 weston-screenshooter && mv wayland-screenshot-*.png "$shots/$1.png"
      )
      ;;
    none) rm -f "$shots/$1.png" ;;
    *) import -window root "$shots/$1.png" ;;
  esac
}
# Checks that need a screenshot are skipped, and said so, where the compositor gives none.
dk_pixels() {  # dk_pixels SHOT NAME DESCRIPTION COMMAND...
  local shot=$1
  shift
  if [ -s "$shots/$shot.png" ]; then
    dk_check "$@"
  else
    echo "  skip $2: no screenshot on this desktop"
    rows+=("$1:skip")
  fi
}
# Our windows that are mapped, one id a line.
dk_mapped() {
  local id
  for id in $(xdotool search --pid "$1" 2>/dev/null); do
    xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && echo "$id"
  done
}
dk_geometry() {  # "X Y WIDTH HEIGHT" of a window
  # Without an id (or with none) xwininfo would wait for a click on the screen.
  [ -n "$1" ] && [ "$1" != 0 ] || return 1
  xwininfo -id "$1" 2>/dev/null |
    awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
         /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}'
}
# The mascot: our mapped window of 300 x 210.
dk_mascot() {
  local id
  for id in $(dk_mapped "$1"); do
    [ "$(dk_geometry "$id" | cut -d' ' -f3-)" = "300 210" ] && echo "$id" && return 0
  done
  return 1
}
dk_state_ok() {  # in taskbar and pager lists neither, and asking for no attention
  local state
  state=$(xprop -id "$1" _NET_WM_STATE 2>/dev/null)
  grep -q SKIP_TASKBAR <<<"$state" && grep -q SKIP_PAGER <<<"$state" &&
    ! grep -q DEMANDS_ATTENTION <<<"$state"
}
dk_states_ok() {  # every mapped window of ours
  local id
  for id in $(dk_mapped "$1"); do dk_state_ok "$id" || return 1; done
}
dk_transients_ok() {  # no window of ours transient for one that is not mapped
  local id parent
  for id in $(xdotool search --pid "$1" 2>/dev/null); do
    parent=$(xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | awk '/window id/ {print $NF}')
    [ -n "$parent" ] || continue
    xwininfo -id "$id" 2>/dev/null | grep -q IsViewable || continue
    xwininfo -id "$parent" 2>/dev/null | grep -q IsViewable || return 1
  done
}
dk_balloon_lines() { # the balloon's body pieces: mapped windows of ours 450 wide
  local id
  for id in $(dk_mapped "$1"); do
    [ "$(dk_geometry "$id" | cut -d' ' -f3)" = 450 ] && echo "$id"
  done
}
# Pixels of a region whose colour passes an awk test on r, g, b.
dk_count() {  # dk_count SHOT X Y W H TEST
  [ -s "$shots/$1.png" ] || {
    echo 0
    return
  }
  convert "$shots/$1.png" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 txt:- |
    awk -F'[(),]' -v test="$6" 'NR > 1 {
      r = $3 + 0; g = $4 + 0; b = $5 + 0
      if (test == "blue" && b > 180 && r < 90 && g < 90) n++
      if (test == "outline" && b > r + 30 && b > 120 && g > 80) n++
      if (test == "white" && r > 245 && g > 245 && b > 245) n++
    } END { print n + 0 }'
}
dk_focus_ours() {  # the keyboard focus is on a window of ours
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
  xdotool search --pid "$1" 2>/dev/null | grep -qx "$focus"
}
dk_menu() {  # dk_menu PID WINDOW KEYS...: the mascot's menu, chosen with the keyboard
  local pid=$1 id=$2
  shift 2
  read -r x y w h < <(dk_geometry "$id")
  xdotool mousemove $((x + w * 2 / 3)) $((y + h * 3 / 4)) click 3
  sleep 1
  xdotool mousemove 0 0
  sleep 0.2
  xdotool key "$@"
  sleep 1
}
dk_not_focused() { ! dk_focus_ours "$1"; }
# The window manager runs and its X server (an Xwayland dies with its compositor or alone) answers.
dk_desktop_alive() {
  kill -0 "$wm_pid" 2>/dev/null &&
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
# The terminal still has the keyboard (a desktop that gave it none fails here, not passes).
dk_kept_keyboard() {
  [ -n "$typing_in" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$typing_in" ]
}
dk_has_balloon() { [ -n "$(dk_balloon_lines "$1")" ]; }
# The first StatusNotifier item the session's watcher knows, as SERVICE/PATH (or SERVICE@/PATH);
# nothing without one.
dk_tray_item() {
  gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher \
    RegisteredStatusNotifierItems 2>/dev/null | grep -o "'[^']*'" | head -1 | tr -d "'"
}
dk_ended() { ! grep -qs '^State:[[:space:]]*[^Z]' "/proc/$1/status"; }
# A window and the one holding it among the root's children (its frame, where it has one),
# decimal; nothing for a window that is gone.
dk_and_frame() {
  local id=$1 parent root
  root=$(xwininfo -root -int 2>/dev/null | awk '/Window id:/ {print $4}')
  echo "$id"
  for _ in 1 2 3 4 5 6; do
    parent=$(xwininfo -children -int -id "$id" 2>/dev/null | awk '/Parent window id:/ {print $4}')
    [ -n "$parent" ] || return 0
    if [ "$parent" = "$root" ]; then
      echo "$id"
      return 0
    fi
    id=$parent
  done
}
# Our windows and their frames, one a line.
dk_ours_and_frames() {
  local id
  for id in $(xdotool search --pid "$1" 2>/dev/null); do dk_and_frame "$id"; done | sort -u
}
# The window the X server gives a click at a point (the one the pointer is in: input shapes
# count) is ours, or a frame around one of ours.
dk_ours_at() {  # dk_ours_at PID X Y
  local at
  at=$(xdotool mousemove "$2" "$3" sleep 0.2 getmouselocation --shell 2>/dev/null |
    awk -F= '/^WINDOW=/ {print $2}')
  [ -n "$at" ] && dk_ours_and_frames "$1" | grep -qx "$at"
}
dk_not_ours_at() { ! dk_ours_at "$@"; }
# Clicks through at the first point and are taken at the second.
dk_lets_through() { dk_not_ours_at "$1" "$2" "$3" && dk_ours_at "$1" "$4" "$5"; }
# Map notifications of the root's children, each line "SECONDS WINDOW" (decimal), from now on
# into FILE; the watcher's pid is registered.
dk_watch_maps() {  # dk_watch_maps FILE
  xev -root -event substructure > >(perl -MTime::HiRes=time -ne '
    BEGIN { $| = 1 } $m = 1, next if /^MapNotify/;
    if ($m && /event 0x[0-9a-f]+, window (0x[0-9a-f]+)/) { printf "%.3f %d\n", time, hex $1 }
    $m = 0;' >"$1") 2>/dev/null &
  pids+=($!)
}
# Seconds between the first and the last map of the windows of ours (or their frames) in a map
# log, leaving out the windows that hold any of the given ones; then how many there were, and the
# longest pause between two of them.
dk_map_spread() {  # dk_map_spread PID LOG EXCLUDED...
  local pid=$1 log=$2 t w id ours left="" first="" last="" count=0 gap=0
  shift 2
  ours=" $(dk_ours_and_frames "$pid" | tr '\n' ' ')"
  for id in "$@"; do left+=" $(dk_and_frame "$id" | tr '\n' ' ')"; done
  while read -r t w; do
    [[ $ours == *" $w "* && " $left " != *" $w "* ]] || continue
    [ -n "$first" ] || first=$t
    [ -z "$last" ] || gap=$(awk -v g="$gap" -v a="$last" -v b="$t" 'BEGIN {print (b - a > g) ? b - a : g}')
    last=$t
    count=$((count + 1))
  done <"$log"
  [ -n "$first" ] || return 1
  awk -v a="$first" -v b="$last" -v n="$count" -v g="$gap" 'BEGIN {printf "%.3f %d %.3f\n", b - a, n, g}'
}
dk_mascot_at() {  # dk_mascot_at PID "X Y"
  local at
  at=$(dk_geometry "$(dk_mascot "$1")")
  [ "${at% * *}" = "$2" ]
}
dk_windows() {  # what a failed check saw: every window of ours, mapped or not, with its place
  local id
  for id in $(xdotool search --pid "$1" 2>/dev/null); do
    echo "       window $id: $(dk_geometry "$id")$(xwininfo -id "$id" 2>/dev/null | awk '/Map State/ {print ", " $NF}')"
  done
}
dk_shown() { [ -n "$(dk_mascot "$1")" ]; }
dk_hidden() { [ -z "$(dk_mascot "$1")" ]; }
dk_shown_unlisted() { dk_shown "$1" && dk_states_ok "$1"; }

desktop_checks() {  # desktop_checks NAME
  local name=$1 pid mascot lines shot=$1 desktop_name=$1
  dk_own_faults "$1"
  local settings=$XDG_CONFIG_HOME/RssMobbit/RssMobbit.init
  # Something else has the keyboard, as a user's terminal would.
  xterm -geometry 80x10+10+10 >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
  local typing_in
  typing_in=$(xdotool getwindowfocus 2>/dev/null)

  dk_watch_maps "$work/maps"
  local watcher=${pids[-1]}
  "$program" --demo >"$work/mascot.log" 2>&1 &
  pid=$!
  pids+=($pid)
  dk_until 10 dk_shown $pid
  mascot=$(dk_mascot $pid)
  dk_check placed "the mascot shows at 300 x 210 at the bottom right without a frame" \
    test "$(dk_geometry "${mascot:-0}")" = "980 590 300 210"
  dk_check skip "not in the task list or the pager, no urgency" dk_states_ok $pid
  dk_check transient "no window of ours transient for an unmapped window" dk_transients_ok $pid
  dk_check nofocus "the mascot took no focus" dk_not_focused $pid

  # The demo's first notice: a balloon opens by itself with every piece drawn.
  dk_until 45 dk_has_balloon $pid
  sleep 1.5
  dk_shot "$shot-balloon"
  local bx=680 by=572 blue=0 outline=0
  read -r bx by _ < <(for id in $(dk_balloon_lines $pid); do dk_geometry "$id"; done | sort -n -k2 | head -1)
  blue=$(dk_count "$shot-balloon" "${bx:-0}" "${by:-0}" 450 80 blue)
  outline=$(dk_count "$shot-balloon" "${bx:-0}" "${by:-0}" 450 80 white)
  dk_check balloon "a balloon opened by itself" test -n "$(dk_balloon_lines $pid)"
  dk_pixels "$shot-balloon" text "its text is drawn ($blue pixels)" test "$blue" -gt 40
  dk_pixels "$shot-balloon" body "its body is drawn ($outline white pixels)" \
    test "$outline" -gt 8000
  dk_check balloonskip "the balloon's pieces are not in the task list, no urgency" dk_states_ok $pid
  dk_check balloontransient "no piece transient for an unmapped window" dk_transients_ok $pid
  dk_check balloonfocus "the keyboard stayed with the terminal" dk_kept_keyboard
  # Its pieces are mapped in one pass: on the screen they come up in one burst, not in steps. A
  # window manager takes new windows on one at a time (10 to 15 ms each for openbox and xfwm4 under
  # load), so the burst may last: no pause between two pieces over 80 ms, and all within 0.25 s.
  # A balloon mapped in two passes paused 110 ms and more; the ones seen building up took 0.2-0.4 s.
  kill "$watcher" 2>/dev/null
  local spread pieces pause
  read -r spread pieces pause < <(dk_map_spread $pid "$work/maps" "${mascot:-0}" || echo 9 0 9)
  dk_check together "the balloon's $pieces pieces appeared together ($spread s, pauses up to $pause s)" \
    awk -v s="$spread" -v n="$pieces" -v p="$pause" 'BEGIN {exit !(n > 1 && s <= 0.25 && p <= 0.08)}'

  # The mouse: a transparent pixel (the picture's bottom left corner) lets the click through, an
  # opaque one (the sign the mascot holds) takes it, and a drag moves the mascot.
  local mx=0 my=0 mw=0 mh=0 moved
  mascot=$(dk_mascot $pid)
  read -r mx my mw mh < <(dk_geometry "${mascot:-0}" || echo 0 0 0 0)
  dk_check clickthrough "a click on a transparent pixel goes to the window below" \
    dk_lets_through $pid $((mx + 5)) $((my + mh - 5)) $((mx + mw * 2 / 3)) $((my + mh * 3 / 4))
  xdotool mousemove $((mx + mw * 2 / 3)) $((my + mh * 3 / 4)) mousedown 1 sleep 0.2 \
    mousemove_relative -- -100 -75 sleep 0.2 mousemove_relative -- -100 -75 sleep 0.2 mouseup 1
  # It hangs from the cursor where the hand holds it: 60 % across, 25 % down. A compositor
  # under load may show the last move late, so the place is awaited rather than read once.
  local dropped="$((mx + mw * 2 / 3 - 200 - mw * 60 / 100)) $((my + mh * 3 / 4 - 150 - mh * 25 / 100))"
  dk_until 3 dk_mascot_at $pid "$dropped"
  moved=$(dk_geometry "$(dk_mascot $pid)")
  dk_check drag "a drag moves it with the mouse ($mx $my -> ${moved% * *})" \
    test "${moved% * *}" = "$dropped"
  [ "${moved% * *}" = "$dropped" ] || dk_windows $pid

  # 隠す with the balloon open, then a second start brings it back. Where the mascot was never
  # found (placed elsewhere) it cannot be seen to hide, nor where the program has gone.
  mascot=$(dk_mascot $pid)
  dk_menu $pid "$mascot" Down Return
  dk_check hide "隠す hides the mascot with the balloon open" \
    test -n "$mascot" -a -n "$(dk_until 5 dk_hidden $pid && ! dk_ended $pid && echo hidden)"
  sleep 1
  dk_check alive "the window manager is still alive after the hide" dk_desktop_alive
  "$program" >"$work/second.log" 2>&1 &
  pids+=($!)
  dk_check second "a second start shows it again" dk_until 5 dk_shown $pid
  sleep 1
  mascot=$(dk_mascot $pid)
  dk_check skip2 "after hide and show still not in the task list, no urgency" dk_shown_unlisted $pid
  dk_check focus2 "the restored mascot took no focus" dk_kept_keyboard
  dk_shot "$shot-restored"

  # 常に手前に表示 on, then a maximised window is opened and clicked: the mascot stays above it.
  mascot=$(dk_mascot $pid)
  dk_menu $pid "$mascot" Down Down Down Return
  xterm -maximized >/dev/null 2>&1 &
  local cover=$!
  pids+=($cover)
  dk_until 5 bash -c "xdotool search --onlyvisible --pid $cover >/dev/null 2>&1"
  sleep 1
  xdotool mousemove 300 300 click 1
  sleep 0.5
  read -r mx my mw mh < <(dk_geometry "${mascot:-0}" || echo 0 0 0 0)
  dk_shot "$shot-ontop"
  # The point is on the sign the mascot holds, which an act may move away for a moment.
  dk_check ontop "once 常に手前に表示 is on it stays above a maximised window" \
    dk_until 2 dk_ours_at $pid $((mx + mw * 2 / 3)) $((my + mh * 3 / 4))
  kill $cover 2>/dev/null
  sleep 0.5

  # A StatusNotifier tray (Xfce's panel here): its click is Activate, and its menu is ours.
  local item
  item=$(dk_tray_item)
  if [ -n "$item" ]; then
    local service=${item%%/*} path=/${item#*/} layout show
    # GNOME's AppIndicator extension lists items as SERVICE@PATH.
    service=${service%@}
    gdbus call --session --dest "$service" --object-path /MenuBar \
      --method com.canonical.dbusmenu.AboutToShow 0 >/dev/null 2>&1
    sleep 0.3
    layout=$(gdbus call --session --dest "$service" --object-path /MenuBar \
      --method com.canonical.dbusmenu.GetLayout -- 0 -1 '[]' 2>&1)
    dk_check traymenu "the tray icon exports its menu (表示, 終了)" \
      bash -c "grep -q '表示' <<<\"\$1\" && grep -q '終了' <<<\"\$1\"" _ "$layout"
    dk_menu $pid "$mascot" Down Return
    dk_until 5 dk_hidden $pid
    gdbus call --session --dest "$service" --object-path "$path" \
      --method org.kde.StatusNotifierItem.Activate 0 0 >/dev/null 2>&1
    dk_check trayclick "a click on the tray icon (Activate) shows the hidden mascot" \
      dk_until 5 dk_shown $pid
    mascot=$(dk_mascot $pid)
    dk_menu $pid "$mascot" Down Return
    dk_until 5 dk_hidden $pid
    show=$(grep -o "([0-9]*, {[^}]*'label': <'表示'>" <<<"$layout" | grep -o '^([0-9]*' | tr -d '(')
    gdbus call --session --dest "$service" --object-path /MenuBar \
      --method com.canonical.dbusmenu.Event "${show:-0}" clicked '<0>' 0 >/dev/null 2>&1
    dk_check traymenushow "the tray menu's 表示 shows it" dk_until 5 dk_shown $pid
    mascot=$(dk_mascot $pid)
  fi

  local running=0
  dk_ended $pid || running=1
  dk_menu $pid "$mascot" Up Return
  dk_check quit "終了 ends the program" test $running -eq 1 -a -n "$(dk_until 5 dk_ended $pid && echo ended)"

  # Outside the demo (which keeps its settings in a folder of its own) 終了 writes the settings.
  "$program" >"$work/plain.log" 2>&1 &
  pid=$!
  pids+=($pid)
  dk_until 10 dk_shown $pid
  dk_menu $pid "$(dk_mascot $pid)" Up Return
  dk_until 5 dk_ended $pid
  dk_check settings "終了 writes the settings" test -s "$settings"
  dk_check alive2 "the window manager is alive at the end" dk_desktop_alive
}
