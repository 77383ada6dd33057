#!/usr/bin/env bash
# tools/new-effect.sh on a copy of the sources: the class, its definition,
# its GL test and the catalogue's line it writes compile with the build's
# own settings, and the GL test, linked with the build's harness and
# libraries, passes as written. Bad and taken names are refused with
# nothing written.
set -u
HALVANE=$1 FIXTURES=$2
build=$(cd "$(dirname "$HALVANE")" && pwd)
root=$(cd "$FIXTURES/../.." && pwd)
# The sanitizer build's objects need its own compiler's runtime and options
# throughout; the class the script writes is checked in the normal build.
if grep -q '^HALVANE_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "skipped in the sanitizer build"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
mkdir -p "$tree/tools" "$tree/resources" "$tree/tests/gl"
cp "$root/tools/new-effect.sh" "$tree/tools/"
cp -r "$root/production" "$root/resources/definitions" "$tree/"
mv "$tree/definitions" "$tree/resources/"
ln -s "$root/engine" "$tree/engine"
ln -s "$root/app" "$tree/app"
ln -s "$root/tests/support" "$tree/tests/support"

# snapshot: every file of the copy with its checksum.
snapshot() { (cd "$tree" && find . -type f -exec md5sum {} + | sort); }

before=$(snapshot)
for name in spot_effect 9Lives Spot-Effect "" "Two Words" ObjectEffect Effect TextBox; do
  bash "$tree/tools/new-effect.sh" "$name" >"$work/refused.log" 2>&1
  status=$?
  [ $status = 1 ] || { echo "'$name': status $status, not 1"; cat "$work/refused.log"; exit 1; }
  [ "$(snapshot)" = "$before" ] || { echo "'$name' was refused but changed files"; exit 1; }
done
grep -qF "new-effect.sh: $tree/production/text/TextBox.h already exists" "$work/refused.log" ||
  { echo "a taken name is not named:"; cat "$work/refused.log"; exit 1; }
bash "$tree/tools/new-effect.sh" >"$work/usage.log" 2>&1
[ $? = 2 ] || { echo "no name: not a usage error"; exit 1; }

bash "$tree/tools/new-effect.sh" SpotEffect >"$work/new.log" 2>&1 || { echo "new-effect.sh failed:"; cat "$work/new.log"; exit 1; }
for file in production/own/SpotEffect.h production/own/SpotEffect.cpp resources/definitions/SpotEffect.def \
  tests/gl/SpotEffectTest.cpp; do
  [ -s "$tree/$file" ] || { echo "no $file"; exit 1; }
done
[ -z "$(find "$tree" -name '.new-effect-*')" ] || { echo "temporary files left"; exit 1; }
grep -qxF '#include "own/SpotEffect.h"' "$tree/production/EffectCatalogue.cpp" || { echo "no include"; exit 1; }
grep -qF 'make<SpotEffect>},' "$tree/production/EffectCatalogue.cpp" || { echo "no entry"; exit 1; }
# The catalogue is the build's with the two lines added.
diff "$root/production/EffectCatalogue.cpp" "$tree/production/EffectCatalogue.cpp" | grep -c '^>' | grep -qx 3 ||
  { echo "the catalogue changed beyond the class's lines:"; diff "$root/production/EffectCatalogue.cpp" "$tree/production/EffectCatalogue.cpp"; exit 1; }
bash "$tree/tools/new-effect.sh" SpotEffect >"$work/again.log" 2>&1
[ $? = 1 ] && grep -qF "the catalogue already has a class SpotEffect" "$work/again.log" ||
  { echo "a second SpotEffect was not refused:"; cat "$work/again.log"; exit 1; }

# The build's commands for the sources next to the new ones, pointed at the
# copy: compile the catalogue, the class and the test; link the test with
# the GL tests' harness and libraries.
python3 - "$build" "$root" "$tree" "$work" >"$work/commands.sh" <<'PY' || { echo "no build commands"; exit 1; }
import json, re, shlex, sys
build, root, tree, work = sys.argv[1:]
commands = {}
for entry in json.load(open(build + "/compile_commands.json")):
    command = entry.get("command") or " ".join(map(shlex.quote, entry["arguments"]))
    commands[entry["file"]] = command
def compile(like, source, out, *includes):
    words = shlex.split(commands[root + "/" + like])
    words = [w.replace(root + "/production", tree + "/production") for w in words]
    words[1:1] = ["-I" + include for include in includes]
    o = words.index("-o")
    words[o + 1] = out
    words[words.index("-c") + 1] = source
    print("(cd %s && %s) || exit 1" % (shlex.quote(build), " ".join(map(shlex.quote, words))))
compile("production/EffectCatalogue.cpp", tree + "/production/EffectCatalogue.cpp", work + "/catalogue.o")
compile("production/passes/FadeEffect.cpp", tree + "/production/own/SpotEffect.cpp", work + "/effect.o")
# The test finds the harness of the GL tests beside it.
compile("tests/gl/ObjectEffectTest.cpp", tree + "/tests/gl/SpotEffectTest.cpp", work + "/test.o", root + "/tests/gl")
ninja = open(build + "/build.ninja").read()
block = re.search(r"^build gl_tests[ :].*?CXX_EXECUTABLE_LINKER__gl_tests\S* (.*?)\n((?:  .*\n)*)", ninja, re.M)
settings = dict(re.findall(r"^  (\w+) = (.*)$", block.group(2), re.M))
harness = ["CMakeFiles/gl_tests.dir/tests/gl/%s.cpp.o" % name for name in ("EffectHarness", "ScreenHarness", "GLTestContext")]
linker = shlex.split(commands[root + "/tests/gl/ObjectEffectTest.cpp"])[0]
print("(cd %s && %s %s %s %s %s %s/effect.o %s/test.o -o %s/spot_test %s %s) || exit 1" % (
    shlex.quote(build), shlex.quote(linker), settings.get("FLAGS", ""), settings.get("LINK_FLAGS", ""), " ".join(harness), "",
    shlex.quote(work), shlex.quote(work), shlex.quote(work), settings.get("LINK_PATH", ""),
    settings.get("LINK_LIBRARIES", "")))
PY
bash "$work/commands.sh" >"$work/build.log" 2>&1 || { echo "the new class does not build:"; cat "$work/build.log"; exit 1; }
if grep -q "warning:" "$work/build.log"; then echo "the new class builds with warnings:"; cat "$work/build.log"; exit 1; fi
(cd "$root" && timeout 60 "$work/spot_test" >"$work/test.log" 2>&1) || { echo "its GL test fails:"; cat "$work/test.log"; exit 1; }
grep -q "\[  PASSED  \] 4 tests" "$work/test.log" || { echo "not its four tests:"; cat "$work/test.log"; exit 1; }
echo "new effect: ok"
