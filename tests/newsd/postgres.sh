# Sourced by scripts that need a throw-away PostgreSQL of Debian's postgresql package:
# start_postgres FOLDER starts one whose data and socket live in FOLDER (owned by "nobody" when
# run as root, since the server refuses to run as root; no TCP port, so nothing outside the
# folder reaches it) and sets POSTGRES_URI; further arguments are server settings such as
# "-c fsync=off". stop_postgres FOLDER stops it.

postgres_bin() { ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1; }

postgres_as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
  else
    "$@"
  fi
}

start_postgres() {
  local folder=$1 bin
  shift
  bin=$(postgres_bin)
  if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
    echo "PostgreSQL is not installed (scripts/setup installs it)" >&2
    return 1
  fi
  [ "$(id -u)" -eq 0 ] && chown nobody "$folder"
  if ! postgres_as_owner "$bin/initdb" -D "$folder/data" -U newsd -A trust -E UTF8 --locale=C \
    --no-sync >"$folder/initdb.log" 2>&1; then
    cat "$folder/initdb.log" >&2
    return 1
  fi
  if ! postgres_as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
    -o "-k $folder -c listen_addresses= -c max_connections=200 $*" start >/dev/null; then
    cat "$folder/server.log" >&2
    return 1
  fi
  POSTGRES_URI="postgresql://newsd@/postgres?host=$folder"
}

stop_postgres() {
  local folder=$1
  [ -f "$folder/data/postmaster.pid" ] &&
    postgres_as_owner "$(postgres_bin)/pg_ctl" -D "$folder/data" -m fast stop >/dev/null 2>&1
  return 0
}
