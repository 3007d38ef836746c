# Sourced by tests/desktop/run: the mascot's reads run away from the user-interface thread, so a
# news server that accepts and never answers leaves it draggable. Uses run's check, program,
# work, pids, aim and mascot_geometry.
hang_checks() {
  echo "desktop: a news server that never answers"
  # Accepts every connection, says "open" for each, and never sends a byte.
  python3 -u - >"$work/hang.log" 2>&1 <<'PY' &
import socket, sys, threading
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(16)
print("port", server.getsockname()[1], flush=True)
held = []
while True:
    client, _ = server.accept()
    held.append(client)
    print("open", flush=True)
PY
  pids+=($!)
  local port=""
  for _ in $(seq 50); do
    port=$(awk '$1 == "port" {print $2}' "$work/hang.log")
    [ -n "$port" ] && break
    sleep 0.1
  done
  local url="http://127.0.0.1:$port/"
  XDG_CONFIG_HOME=$work/hang-config "$program" --news-server "$url" --blog-feed "$url" \
    --timeline-feed "$url" --check-interval 1 >"$work/hang-mascot.log" 2>&1 &
  mascot=$!
  pids+=($mascot)
  mascot_id=""
  for _ in $(seq 100); do
    mascot_id=$(xdotool search --onlyvisible --pid $mascot 2>/dev/null | head -1)
    [ -n "$mascot_id" ] && break
    sleep 0.1
  done
  check "a check is out to the silent server" saw_in "$work/hang.log" '^open'
  sleep 0.5
  aim
  local before
  before=$(mascot_geometry)
  xdotool mousemove "$ox" "$oy" mousedown 1
  sleep 0.2
  xdotool mousemove $((ox - 200)) $((oy - 150))
  sleep 0.2
  xdotool mousemove $((ox - 300)) $((oy - 200)) mouseup 1
  # The read's deadline is 15 s; the drag must be done long before it.
  local moved=0
  for _ in $(seq 20); do
    [ "$(mascot_geometry)" != "$before" ] && { moved=1; break; }
    sleep 0.1
  done
  check "the mascot is dragged while the read hangs ($before -> $(mascot_geometry))" test $moved -eq 1
  check "the read was still out meanwhile" test "$(grep -c '^open' "$work/hang.log")" -eq 1
  kill $mascot 2>/dev/null
  for _ in $(seq 50); do kill -0 $mascot 2>/dev/null || break; sleep 0.1; done
  check "SIGTERM ends it at once although a read hangs" bash -c "! kill -0 $mascot 2>/dev/null"
}
