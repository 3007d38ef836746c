#!/usr/bin/env bash
# The user against a read in flight, on the headless port with 3 s of network latency: the demo's
# first check starts its read at about 6 s and takes its result up at about 9 s.
set -euo pipefail
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# run NAME SECONDS: runs the demo with the script on standard input; the trace is $dir/NAME.
run() {
  local name=$1 seconds=$2
  cat > "$dir/$name.script"
  if ! "$program" --headless --demo --run-for "$seconds" --net-latency 3000 \
    --script "$dir/$name.script" --trace "$dir/$name" 2> "$dir/$name.err"; then
    cat "$dir/$name.err" >&2
    exit 1
  fi
}
# expect NAME PYTHON-CONDITION MESSAGE: the condition sees `events`, the trace as a list.
expect() {
  python3 - "$dir/$1" "$2" "$3" <<'PY'
import json, sys
events = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
anim = [e["type"] for e in events if e["event"] == "animation"]
http = [e for e in events if e["event"] == "http"]
def after(kind, **fields):
    """Events after the first one of that kind with those fields."""
    for i, e in enumerate(events):
        if e["event"] == kind and all(e.get(k) == v for k, v in fields.items()):
            return events[i + 1:]
    return []
if not eval(sys.argv[2]):
    sys.exit("failed: " + sys.argv[3] + "\n" + "\n".join(map(json.dumps, events[:30])))
PY
}

# A drag started while the read runs keeps the mascot in hand: the notice is taken (its read
# is traced) but no PRINT starts over the drag.
run drag 20 <<'EOF2'
at 7000 press mascot
at 7100 move 1500,800
at 7200 move 1400,700
at 9500 release 1400,700
EOF2
expect drag '[e["t"] for e in http][:1] == [9006]' "the read ends after the latency"
expect drag 'anim[:2] == ["MOVE", "RELEAS"]' "nothing but the drag's animations"

# Hidden while the read runs: the notice prints behind the hidden window and its balloon opens
# once the mascot is shown again.
run hide 30 <<'EOF2'
at 7000 menu 32773
at 7000 right-click mascot
at 20000 tray-dblclick
EOF2
expect hide 'anim[:1] == ["PRINT"]' "the notice is presented"
expect hide 'any(e["event"] == "balloon-open" and e["kind"] == 8 and e["t"] >= 20000 for e in events)' \
  "its balloon opens once shown"

# The history asked for while a check reads: the check presents nothing, the history's read
# follows it (never two at once), and the cloud opens when that one has ended too.
run history 30 <<'EOF2'
at 7000 menu 32799
at 7000 right-click mascot
EOF2
expect history 'http[0]["t"] == 9006 and 12006 <= http[1]["t"] < 12006 + 40' \
  "two reads, one after the other, the second taken up on the tick after it ended"
expect history 'anim[:2] == ["SLEEP", "SLEEPING"]' "no PRINT between the sleep and the history"
expect history 'after("animation", type="SLEEPING")[0]["event"] == "balloon-open"' \
  "the history opens as soon as the mascot is asleep"

# Quitting while the read runs: the program ends at once and takes up nothing of the read.
run quit 20 <<'EOF2'
at 7000 menu 32801
at 7000 right-click mascot
EOF2
expect quit 'not http and not anim' "no read was taken up, nothing presented"
expect quit 'events[-1]["event"] == "settings-written" and events[-1]["t"] == 7000' \
  "the settings are written at once"

# The send button pressed again while the answer goes out sends nothing more.
sed -e 's/^after 500 click send$/after 500 click send\nafter 100 click send/' \
  "$(dirname "$0")/../demo/answer.script" | sed -e '1i at 0 net-latency 0' \
  -e 's/^after 300 type 応援してます！$/after 300 type 応援してます！\nafter 0 net-latency 2000/' \
  | run send 600
expect send 'len([e for e in http if e["method"] == "POST"]) == 1' "one post for two presses"
expect send '"REVERENCE" in anim' "the answer was thanked for"
echo "races: drag, hide, history, quit, double send"
