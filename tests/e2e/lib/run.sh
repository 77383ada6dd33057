# Helpers for the end-to-end tests: copy a fixture production into a
# scratch directory, run halvane there and check its log.

# prepare_fixture NAME: copies tests/fixtures/e2e/NAME to a fresh directory,
# with the production's definition files (every registered effect class needs
# one), and enters it.
prepare_fixture() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp -r "$FIXTURES/e2e/$1/." "$work/"
  mkdir -p "$work/resources"
  cp -r "$FIXTURES/../../resources/definitions" "$work/resources/"
  cd "$work"
}

# enter_with_archive: enters a fresh directory holding a copy of the
# resources.7z the build made next to the binary (in $archive).
enter_with_archive() {
  archive="$(dirname "$HALVANE")/resources.7z"
  [ -f "$archive" ] || { echo "no archive at $archive"; exit 1; }
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cd "$work" && cp "$archive" .
}

# run_halvane ARGS...: runs the binary with a time limit, log in $log; it
# must exit with 0.
run_halvane() {
  run_halvane_expecting 0 "$@"
}

# run_halvane_expecting STATUS ARGS...: the same, for exit status STATUS (1
# for a failed start-up).
run_halvane_expecting() {
  local expected=$1; shift
  log="$work/halvane.log"
  timeout 60 "$HALVANE" "$@" >"$log" 2>&1
  status=$?
  if [ $status -ne "$expected" ]; then
    echo "halvane exited with $status, not $expected"; cat "$log"; exit 1
  fi
}

# expect_in_order LINE...: each line must appear, whole, after the previous one.
expect_in_order() {
  local from=1 line found
  for line in "$@"; do
    found=$(tail -n +"$from" "$log" | grep -nxF -m1 -- "$line" | cut -d: -f1)
    if [ -z "$found" ]; then
      echo "missing (in order): '$line'"; echo "--- log ---"; cat "$log"; exit 1
    fi
    from=$((from + found))
  done
}

# expect_absent LINE: the whole line must not appear.
expect_absent() {
  if grep -qxF -- "$1" "$log"; then
    echo "unexpected line: '$1'"; cat "$log"; exit 1
  fi
}
