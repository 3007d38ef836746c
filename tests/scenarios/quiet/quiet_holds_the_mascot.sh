#!/usr/bin/env bash
# The demo under a full-screen program: nothing is read and no balloon opens while it lasts;
# the check held back runs at the first tick after it ends, and its notice follows. A script
# that asks for an unknown state fails.
set -euo pipefail
program=$1 here=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$program" --headless --demo --run-for 180 --script "$here/quiet.script" --trace "$dir/trace" \
  2>"$dir/stderr" || {
  cat "$dir/stderr" >&2
  exit 1
}
# first_time EVENT-PATTERN: the virtual time of the first trace line matching it, or nothing.
first_time() { grep -m1 -- "$1" "$dir/trace" | sed -E 's/^\{"t":([0-9]+),.*/\1/'; }
on=$(first_time '"event":"quiet","on":true')
off=$(first_time '"event":"quiet","on":false')
read=$(first_time '"event":"http"')
balloon=$(first_time '"event":"balloon-open","kind":8')
echo "quiet from ${on:-?} to ${off:-?} ms; first read at ${read:-?}, first notice at ${balloon:-?}"
fail() {
  echo "$1" >&2
  exit 1
}
[ "$on" = 0 ] || fail "the quiet did not begin at the start"
[ "$off" = 120000 ] || fail "the quiet did not end when the script said"
[ -n "$read" ] && [ "$read" -ge 120000 ] || fail "a feed was read while quiet"
[ "$read" -lt $((120000 + 33)) ] || fail "the held check did not run at the first tick after"
[ -n "$balloon" ] && [ "$balloon" -gt "$read" ] || fail "no notice after the quiet"

printf 'at 0 quiet maybe\n' >"$dir/bad.script"
if "$program" --headless --demo --run-for 1 --script "$dir/bad.script" 2>"$dir/bad.err"; then
  fail "a script asking for quiet maybe ran"
fi
grep -q 'quiet takes on or off' "$dir/bad.err" || fail "$(cat "$dir/bad.err")"
