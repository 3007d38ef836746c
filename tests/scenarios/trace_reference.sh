# Sourced by the checks that compare headless runs with traces recorded from an earlier program.
# Needs `program` (the rssmobbit to run), `here` (the folder holding reference/) and `dir` (a
# scratch folder); `record=--record` writes the references instead of comparing. The ports of the
# demo server and its temporary folder are left out, and so are the run's statistics (its
# wake-ups), which change whenever the program sleeps differently.
trace_options=()
# Reads away from the user-interface thread take no time in a reference run; a program from
# before that change has no such option and needs none.
if "$program" --help 2>/dev/null | grep -q -- '--net-latency'; then trace_options=(--net-latency 0); fi

normalise_trace() {
  sed -E -e 's#http://127\.0\.0\.1:[0-9]+/#http://127.0.0.1:PORT/#g' \
    -e 's#"path":"[^"]*/RssMobbit.init"#"path":"RssMobbit.init"#' -e '/"event":"statistics"/d'
}

# run_against_reference NAME ARGS...: runs the program headless with ARGS and compares its trace
# with reference/NAME.trace; the raw trace stays in $dir/NAME.raw.
run_against_reference() {
  local name=$1
  shift
  if ! "$program" --headless "${trace_options[@]}" --trace "$dir/$name.raw" "$@" \
    2>"$dir/$name.err"; then
    cat "$dir/$name.err" >&2
    echo "run $name failed" >&2
    exit 1
  fi
  normalise_trace <"$dir/$name.raw" >"$dir/$name"
  if [ "${record:-}" = --record ]; then
    cp "$dir/$name" "$here/reference/$name.trace"
  elif ! diff -u "$here/reference/$name.trace" "$dir/$name"; then
    cat "$dir/$name.err" >&2
    echo "trace $name differs from the reference" >&2
    exit 1
  fi
}
