#!/usr/bin/env bash
# halvane --list-effects: what the effect classes take, from the definition
# files of the working directory with --files; an unknown class is a bad
# command line, a definition file that does not read a failed listing that
# prints no half document.
set -u
HALVANE=$1 FIXTURES=$2
source "$(dirname "$0")/lib/run.sh"
prepare_fixture spine

run_halvane --files --list-effects FadeEffect
expect_in_order "## FadeEffect" "" "Parameters: none." "" \
  "Tracks: \`alpha\`, \`red\`, \`green\`, \`blue\`, \`fmod\`, \`volume\`." "" "Looks up by fixed name: nothing."
[ "$(grep -c '^## ' "$log")" = 1 ] || { echo "not one class listed"; cat "$log"; exit 1; }
expect_absent "Run demo"

run_halvane --list-effects --files
[ "$(grep -c '^## ' "$log")" = 26 ] || { echo "not 26 classes listed"; cat "$log"; exit 1; }
expect_in_order "# Effect classes" "## BlendEffect" "## GlowEffect" "## CrossfadeEffect" "## ObjectEffect"
expect_in_order "## DisplayTexture" "" "| parameter | type | default | values |" "| --- | --- | --- | --- |" \
  "| \`alphablend\` | \`bool\` | \`false\` |  |" "| \`shader\` | \`string\` | \`none\` | \`<string>\` |"
expect_in_order "## VolumMetersEffect" "Looks up by fixed name: 3D object \`arena\`, node \`Volumeters\`."

run_halvane_expecting 2 --files --list-effects NoSuchEffect
grep -qF "Unknown effect class 'NoSuchEffect'; the classes are: BlendEffect, GlowEffect," "$log" ||
  { echo "unknown class not named"; cat "$log"; exit 1; }

# A definition the working directory lacks.
rm resources/definitions/LensEffect.def
run_halvane_expecting 1 --files --list-effects
grep -qF "EffectDefinitionParser : 'resources/definitions/LensEffect.def' not found!" "$log" ||
  { echo "missing definition not named"; cat "$log"; exit 1; }
if grep -q '^## ' "$log"; then echo "a half listing was printed"; cat "$log"; exit 1; fi
# The other classes still list one by one.
run_halvane --files --list-effects LaplacianEffect
expect_in_order "## LaplacianEffect" "Looks up by fixed name: shader \`laplacian\`, shader \`dilate\`."
echo "list effects: ok"
