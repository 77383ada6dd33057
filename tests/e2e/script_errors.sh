#!/usr/bin/env bash
# Bad demoscripts stop start-up after parsing; the message is printed once, at
# shutdown, and the exit status is 1.
set -u
HALVANE=$1 FIXTURES=$2
source "$(dirname "$0")/lib/run.sh"
prepare_fixture spine

check() {
  local script=$1; shift
  run_halvane_expecting 1 --files --no-launcher --windowed --size 320x180 "$script"
  expect_in_order "[Creating DataPools]" "[Creating Pool objects]" "[Creating DemoScriptParser]" \
    "[Parsing defaults]" "[Parsing demoscript]" "[Shutting Down]" "Message from demosys :" "" \
    "Message from resourceloader" "$@" "[Deleting Pools]" "delete VKNDemosys::parameters" \
    "delete VKNDemosys::effects" "delete VKNDemosys::data" "delete VKNDemosys::tracks" \
    "delete VKNDemosys::timer" "VKNDemosys::shutdown()" "[Application End]"
  expect_absent "[Supported OpenGL Extensions]"
  [ "$(grep -cxF -- "$1" "$log")" = 1 ] || { echo "message not printed exactly once: $1"; cat "$log"; exit 1; }
}

check missing.txt "DemoScriptParser : 'resources/scripts/missing.txt' not found!"
check bad_header.txt "Error while parsing demoscript!" "Invalid Script Header" "Header : '{VKNDS2}'"
check unknown_class.txt "Error parsing demoscript!" "Defaults for block 'NoSuchEffect' not found!"
check bad_setting.txt "Error while parsing demoscript!" "Block : 'system'" \
  "Error: Parameter 'start' dont seem to have a value"
# Definitions load in template-name order, so the first registered class in that order is missed
# first; which class that is depends on the classes the entry registers.
run_halvane_expecting 1 --files --no-launcher --windowed --size 320x180 missing_definition.txt
missed=$(grep -xE "EffectDefinitionParser : 'resources/nodefs/[A-Za-z0-9]+\.def' not found!" "$log")
[ -n "$missed" ] || { echo "no missing definition reported"; cat "$log"; exit 1; }
check missing_definition.txt "$missed"
# The script is named inside resources/scripts/: a name reaching outside it is
# a bad command line, and nothing of the outside file is read or shown.
printf '{outside-secret}\n' > outside.txt
for name in ../../outside.txt "$work/outside.txt" "tests/../../../outside.txt"; do
  run_halvane_expecting 2 --files --no-launcher --windowed --size 320x180 "$name"
  expect_in_order "Demoscript '$name' is not a name inside resources/scripts/: name a file there, without '..' parts or a leading '/'"
  expect_absent "[Creating DemoScriptParser]"
  ! grep -qF outside-secret "$log" || { echo "the outside file was shown:"; cat "$log"; exit 1; }
done
echo "script errors: ok"
