#!/usr/bin/env bash
# rssmobbit --demo finds mobbit-newsd beside itself, says where it looked when it is not there,
# reads the server's URLs from what it prints, and ends it when the mascot ends.
set -euo pipefail
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() {
  echo "demo: $*" >&2
  exit 1
}
# A copy of the mascot alone in a folder, as if installed without its server.
mkdir "$dir/bin"
cp "$program" "$dir/bin/rssmobbit"
status=0
"$dir/bin/rssmobbit" --headless --demo --run-for 1 2>"$dir/err" || status=$?
cat "$dir/err"
[ $status -eq 1 ] || fail "without a server the demo ended with status $status"
grep -q "mobbit-newsd" "$dir/err" && grep -q "$dir/bin/mobbit-newsd" "$dir/err" ||
  fail "the error does not say where the server was looked for"

# A stand-in server beside it: it reports its URLs as mobbit-newsd does, then waits.
cat >"$dir/bin/mobbit-newsd" <<STANDIN
#!/usr/bin/env bash
echo "\$@" >"$dir/args"
echo "mobbit-newsd: serving somewhere"
echo "news      http://127.0.0.1:9/x/02/widjet/rss.php?mode=rss"
echo "questions http://127.0.0.1:9/x/02/widjet/rss.php?mode=question"
echo "answers   POST http://127.0.0.1:9/x/02/widjet/rss.php"
echo "blog      http://127.0.0.1:9/x/blog.rss"
echo "timeline  http://127.0.0.1:9/x/timeline.rss"
echo \$\$ >"$dir/pid"
exec sleep 600
STANDIN
chmod +x "$dir/bin/mobbit-newsd"
"$dir/bin/rssmobbit" --headless --demo --run-for 30 --trace "$dir/trace" 2>"$dir/err" ||
  fail "the demo with a server beside it failed: $(cat "$dir/err")"
grep -q -- "serve --listen 127.0.0.1:0 --db .* --seed" "$dir/args" ||
  fail "the server was started with: $(cat "$dir/args")"
grep -q '"url":"http://127.0.0.1:9/x/02/widjet/rss.php?mode=rss"' "$dir/trace" ||
  fail "the mascot did not read the server's news feed"
pid=$(cat "$dir/pid")
if kill -0 "$pid" 2>/dev/null && ! grep -q '^State:.*Z' "/proc/$pid/status" 2>/dev/null; then
  kill "$pid"
  fail "the server outlived the mascot"
fi

# A server that says nothing useful and ends: a clear error, no hang.
printf '#!/bin/sh\necho "not a server"\n' >"$dir/bin/mobbit-newsd"
status=0
"$dir/bin/rssmobbit" --headless --demo --run-for 1 2>"$dir/err" || status=$?
[ $status -eq 1 ] && grep -q "before it served" "$dir/err" ||
  fail "a broken server gave status $status: $(cat "$dir/err")"

# The real server from the build tree, found from the mascot's place there.
"$program" --headless --demo --run-for 30 --trace "$dir/trace" 2>"$dir/err" ||
  fail "the demo from the build tree failed: $(cat "$dir/err")"
grep -q "demo news server at http://127.0.0.1:" "$dir/err" || fail "$(cat "$dir/err")"
grep -q '"event":"http","method":"GET","url":"http://127.0.0.1:[0-9]*/mobbit/02/widjet/rss.php?mode=rss","status":200' "$dir/trace" ||
  fail "the mascot read nothing from the build tree's server"
echo "demo: ok"
