#!/usr/bin/env bash
# The mascot carries no part of the news server: no database, password or server library is
# linked into it, directly or through another library, and none of their code is built in.
# libcurl's own brotli decoder (for brotli-encoded feeds) is the one allowed indirect brotli.
set -euo pipefail
program=$1
needed=$(readelf -d "$program" | awk '/\(NEEDED\)/ {print $NF}')
echo "$needed"
if grep -Ei 'libpq|sqlite|sodium|httplib|brotli' <<<"$needed"; then
  echo "the mascot links a server library" >&2
  exit 1
fi
if ldd "$program" | grep -Ei 'libpq|sqlite|sodium|httplib|brotlienc'; then
  echo "the mascot loads a server library through another one" >&2
  exit 1
fi
if nm -C "$program" | grep -Eq 'httplib::|sqlite3_|PQconnect|crypto_pwhash'; then
  echo "the mascot has server code built in" >&2
  exit 1
fi
