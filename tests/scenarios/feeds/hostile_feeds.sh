#!/usr/bin/env bash
# Hostile and broken feeds, made here, read by the three readers through mobbit-feedcat and by
# the whole program on the headless port: each read yields a bounded list of items or fails with
# one line, nothing else reaches stderr, and the mascot goes on presenting.
set -euo pipefail
feedcat=$1
program=$2
dir=$(mktemp -d)
server=
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT

python3 - "$dir" <<'MAKE'
import sys
d = sys.argv[1]
notice = "告知".encode("utf-8")

def rss(items, encoding="UTF-8", doctype=b""):
    return (b'<?xml version="1.0" encoding="' + encoding.encode() + b'"?>\n' + doctype +
            b'<rss version="2.0"><channel>' + items + b"</channel></rss>\n")

def item(title, category=notice, link=b"http://a.example/1"):
    return (b"<item><title>" + title + b"</title><link>" + link +
            b"</link><pubDate>Sun, 07 Oct 2040 08:30:00 +0900</pubDate><category>" + category +
            b"</category></item>")

feeds = {
    # One entity of 10,000 characters named 100,000 times: a gigabyte once expanded.
    "flat-entity": rss(item(b"&e;" * 100000), doctype=b'<!DOCTYPE rss [<!ENTITY e "' +
                       b"x" * 10000 + b'">]>\n'),
    "nested-entity": rss(item(b"&c;"), doctype=b'<!DOCTYPE rss [<!ENTITY a "aaaaaaaaaa">'
                         b'<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">'
                         b'<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">]>\n'),
    # Titles cut by byte count in the middle of a character.
    "lone-lead-bytes": rss(item("タイト".encode("cp932") + b"\x83", "告知".encode("cp932")) +
                           item(b"\x83 x", "告知".encode("cp932")), "Shift_JIS"),
    "nested-items": rss(b"<item>" * 250 + b"<title>" + b"t" * (1 << 20) + b"</title>" +
                        b"<category>" + notice + b"</category>" + b"</item>" * 250),
    "million-characters": rss(item("あ".encode("utf-8") * 1000000)),
    "many-items": rss(item(b"t") * 20000),
    "broken-encoding": rss(item(b"\xff\xfe\xfd"), "EUC-JP"),
    "not-xml": b"<rss><channel><item><title>",
}
for name, body in feeds.items():
    with open(f"{d}/{name}.xml", "wb") as f:
        f.write(body)
MAKE

for feed in "$dir"/*.xml; do
  name=$(basename "$feed" .xml)
  for reader in news timeline blog; do
    status=0
    timeout 20 "$feedcat" --reader "$reader" "$feed" > "$dir/out" 2> "$dir/err" || status=$?
    lines=$(wc -l < "$dir/out")
    longest=$(awk '{ if (length($0) > n) n = length($0) } END { print n + 0 }' "$dir/out")
    if [ "$status" -eq 0 ]; then
      # 1,000 items at most, each text at most 4 KiB of code page 932 (far less than 40,000
      # characters of JSON).
      if [ -s "$dir/err" ] || [ "$lines" -gt 1000 ] || [ "$longest" -gt 40000 ]; then
        echo "$name ($reader): $lines items, longest line $longest, stderr: $(cat "$dir/err")"
        exit 1
      fi
    elif [ "$status" -ne 1 ] || [ -s "$dir/out" ] || [ "$(wc -l < "$dir/err")" -ne 1 ]; then
      echo "$name ($reader): exit $status, stdout $lines lines, stderr:"
      cat "$dir/err"
      exit 1
    fi
    echo "$name ($reader): exit $status, $lines items"
  done
done

# The whole program, its three feeds served from loopback, one hostile feed at a time.
mkdir -p "$dir/www/news/02/widjet"
python3 -u -m http.server --bind 127.0.0.1 --directory "$dir/www" 0 > "$dir/server.log" 2>&1 &
server=$!
port=
for _ in $(seq 50); do
  port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$dir/server.log")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "the feed server did not start"; cat "$dir/server.log"; exit 1; }
base=http://127.0.0.1:$port
for name in flat-entity lone-lead-bytes nested-items million-characters broken-encoding; do
  cp "$dir/$name.xml" "$dir/www/news/02/widjet/rss.php"
  cp "$dir/$name.xml" "$dir/www/timeline.xml"
  cp "$dir/$name.xml" "$dir/www/blog.xml"
  rm -f "$dir/RssMobbit.init"
  status=0
  timeout 120 "$program" --headless --run-for 400 --check-interval 30 --trace "$dir/trace" \
    --settings "$dir/RssMobbit.init" --news-server "$base/news/" \
    --timeline-feed "$base/timeline.xml" --blog-feed "$base/blog.xml" \
    2> "$dir/err" || status=$?
  requests=$(grep -c '"event":"http"' "$dir/trace" || true)
  balloons=$(grep -c '"event":"balloon-open"' "$dir/trace" || true)
  # The mascot goes on: it presents what it could read (a balloon stays open until the user
  # closes it), or it keeps checking its feeds.
  if [ "$status" -ne 0 ] || [ -s "$dir/err" ] || { [ "$balloons" -eq 0 ] && [ "$requests" -lt 3 ]; } ||
    ! grep -q '"event":"settings-written"' "$dir/trace"; then
    echo "rssmobbit on $name: exit $status, $requests requests, stderr:"
    cat "$dir/err"
    exit 1
  fi
  echo "rssmobbit on $name: exit 0, $requests feed reads, $balloons balloons"
done
