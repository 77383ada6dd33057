#!/usr/bin/env bash
# The launcher in front of the demo, driven with real mouse and key events:
# "Halt!", closing the dialog and SIGTERM quit before anything else runs; "Start!"
# hands over to the demo system (here with a missing demoscript, so start-up
# stops right after parsing).
set -u
HALVANE=$1 FIXTURES=$2
source "$(dirname "$0")/lib/run.sh"
prepare_fixture spine

# launch ACTION STATUS ARGS...: starts halvane with its launcher, acts on the
# dialog, waits for the end, which must come with exit status STATUS.
launch() {
  local action=$1 expected=$2; shift 2
  log="$work/halvane.log"
  "$HALVANE" "$@" >"$log" 2>&1 &
  local pid=$! window="" i
  for i in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --name "^Varkona Demosys v.1.0$" 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { kill $pid; echo "the launcher did not open"; cat "$log"; exit 1; }
  # A window can show before it takes input (more so on a busy machine): act
  # again while the launcher is still up.
  local try
  for try in 1 2 3 4 5 6; do
    case $action in
      halt) xdotool mousemove --window "$window" 200 400 click 1 ;;
      start) xdotool mousemove --window "$window" 100 400 click 1 ;;
      escape) xdotool windowfocus --sync "$window" key Escape ;;
      term) kill -TERM $pid ;;
    esac
    for i in $(seq 1 20); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    xdotool search --onlyvisible --name "^Varkona Demosys v.1.0$" >/dev/null 2>&1 || break
  done
  for i in $(seq 1 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then kill $pid; echo "halvane did not end after '$action'"; cat "$log"; exit 1; fi
  wait $pid
  local status=$?
  [ $status -eq "$expected" ] || { echo "halvane exited with $status after '$action'"; cat "$log"; exit 1; }
}

launch halt 0 --files
expect_in_order "Quit demo"
expect_absent "Run demo"

launch escape 0 --files
expect_in_order "Quit demo"
expect_absent "Run demo"

# SIGTERM closes the dialog as its window button does: 128 + 15.
launch term 143 --files
expect_in_order "Quit demo"
expect_absent "Run demo"

launch start 1 --files missing.txt
expect_in_order "Run demo" "[Creating DataPools]" "[Parsing demoscript]" "[Shutting Down]" \
  "DemoScriptParser : 'resources/scripts/missing.txt' not found!" "[Application End]"
expect_absent "Quit demo"
echo "launcher: ok"
