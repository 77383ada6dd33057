#!/usr/bin/env bash
# A new effect class to start from (docs/writing-an-effect.md walks through
# it): writes production/own/NAME.h and NAME.cpp, its definition
# resources/definitions/NAME.def and its GL test tests/gl/NAMETest.cpp, and
# registers the class at the end of production/EffectCatalogue.cpp. The
# class draws the picture its parameter names as a tinted square that its
# tracks place, size and fade; it builds and its test passes as written.
#
#   tools/new-effect.sh NAME        (a class name: a capital, then letters and digits)
#
# A name that is taken (a class of the catalogue, or any of the files) is
# refused and nothing is written.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

fail() {
  echo "new-effect.sh: $*" >&2
  exit 1
}

if [ $# -ne 1 ]; then
  echo "usage: tools/new-effect.sh NAME   (a class name such as SpotEffect)" >&2
  exit 2
fi
name=$1
[[ $name =~ ^[A-Z][A-Za-z0-9]*$ ]] ||
  fail "'$name' is no class name: start with a capital letter, then letters and digits only"
catalogue="$root/production/EffectCatalogue.cpp"
header="$root/production/own/$name.h"
source="$root/production/own/$name.cpp"
definition="$root/resources/definitions/$name.def"
test="$root/tests/gl/${name}Test.cpp"
[ -f "$catalogue" ] || fail "no $catalogue"
grep -qF "{\"$name\"," "$catalogue" && fail "the catalogue already has a class $name"
existing=$(find -H "$root/production" "$root/engine" "$root/app" -name "$name.h" -print -quit)
[ -z "$existing" ] || fail "$existing already exists"
for file in "$source" "$definition" "$test"; do
  [ ! -e "$file" ] || fail "$file already exists"
done
grep -q '^};$' "$catalogue" || fail "no end of the class list in $catalogue"

# Every file is written beside its place first; all take their names at the end.
mkdir -p "$root/production/own"
staged=()
cleanup() { [ ${#staged[@]} -eq 0 ] || rm -f -- "${staged[@]}"; }
trap cleanup EXIT
# temp_beside VAR FILE: VAR names a new file in FILE's folder, removed
# unless it takes a name.
temp_beside() {
  local file
  file=$(mktemp "$(dirname "$2")/.new-effect-XXXXXX")
  chmod 644 "$file"
  staged+=("$file")
  printf -v "$1" %s "$file"
}
# fill FILE: standard input with the class's name filled in.
fill() {
  sed "s/@NAME@/$name/g" >"$1"
}

temp_beside header_tmp "$header"
fill "$header_tmp" <<'EOF'
// @NAME@: the picture the parameter "texture" names, drawn as a square over
// the frame and tinted by the parameters "red", "green" and "blue".
// Tracks: "alpha" (its opacity: 1 opaque, 0 or no keys draws nothing),
// "pos.x" and "pos.y" (its middle, -1 to 1 across the target) and "size"
// (its half side, added to 0.5). Every GL state the draw changes is put
// back.
#pragma once

#include "core/Effect.h"

#include <array>
#include <cstdint>
#include <memory>

class Texture;

class @NAME@ : public Effect {
public:
    void draw(int32_t time, int32_t delta) override;
    void init() override;
    void reset() override;
    std::unique_ptr<Effect> clone() const override;
    void declareTracks() override;

private:
    // In declaration order; each names the track of the same index in trackNames.
    enum TrackIndex { Alpha, PosX, PosY, Size, TrackCount };

    void beginState() const;
    void drawSquare(float x, float y, float half) const;
    void endState() const;

    Texture* texture = nullptr;
    std::array<float, 3> tint{1.0f, 1.0f, 1.0f};
    TrackTable<TrackCount> tracks;
};
EOF

temp_beside source_tmp "$source"
fill "$source_tmp" <<'EOF'
#include "@NAME@.h"

#include "core/DeviceSpace.h"
#include "resources/Texture.h"
#include "script/ParameterGroup.h"
#include "script/TextConversion.h"

#include <GL/glew.h>

namespace {

const char* const trackNames[] = {"alpha", "pos.x", "pos.y", "size"};

}  // namespace

std::unique_ptr<Effect> @NAME@::clone() const { return std::make_unique<@NAME@>(); }

void @NAME@::declareTracks() { declareTrackTable(trackNames); }

void @NAME@::reset() {}

// A missing picture is reported here, once, and the effect draws nothing.
void @NAME@::init() {
    reset();
    texture = findTexture("texture");
    tint = {toFloat(parameterGroup->get("red")), toFloat(parameterGroup->get("green")),
            toFloat(parameterGroup->get("blue"))};
    bindTrackTable(trackNames, tracks);
}

// Device coordinates, blended by the colour's alpha, the picture modulated
// by the colour; glPopAttrib and DeviceSpace::end put everything back.
void @NAME@::beginState() const {
    DeviceSpace::begin();
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    texture->setEnvMode(GL_MODULATE);
    texture->bind();
}

void @NAME@::drawSquare(float x, float y, float half) const {
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x - half, y - half);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(x + half, y - half);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(x + half, y + half);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(x - half, y + half);
    glEnd();
}

void @NAME@::endState() const {
    texture->unbind();
    glPopAttrib();
    DeviceSpace::end();
}

void @NAME@::draw(int32_t time, int32_t) {
    const float alpha = tracks.sample(Alpha, time);
    if (!texture || !(alpha > 0.0f)) return;
    beginState();
    glColor4f(tint[0], tint[1], tint[2], alpha);
    drawSquare(tracks.sample(PosX, time), tracks.sample(PosY, time), 0.5f + tracks.sample(Size, time));
    endState();
}
EOF

temp_beside definition_tmp "$definition"
fill "$definition_tmp" <<'EOF'
parameters {
    texture [type=string] [default=none] [values=<string>];
    red [type=float] [default=1.0];
    green [type=float] [default=1.0];
    blue [type=float] [default=1.0];
}
EOF

temp_beside test_tmp "$test"
fill "$test_tmp" <<'EOF'
// @NAME@ on a real GL context: the tinted square where its tracks put it,
// the background elsewhere, the fade, the missing picture reported once and
// the GL state given back.
#include "own/@NAME@.h"

#include "EffectHarness.h"
#include "GLStateSnapshot.h"
#include "resources/FrameBufferObject.h"

#include "../support/CaptureLog.h"

#include <utility>
#include <vector>

namespace {

constexpr int side = 64;

class @NAME@Draw : public EffectHarness {
protected:
    void SetUp() override {
        EffectHarness::SetUp();
        addTexture("white", 1, 1, {RGBA{255, 255, 255, 255}});
        target = addFBO("target", side, side);
    }

    // A red tint of the white picture, with the given keys.
    @NAME@& make(const Keys& keys, const std::string& texture = "white") {
        return makeEffect<@NAME@>("probe", "@NAME@",
                                  {{"texture", texture}, {"red", "1.0"}, {"green", "0.0"}, {"blue", "0.0"}}, keys);
    }

    void drawInto(@NAME@& effect) {
        fill(*target, 0, 0, 1, 1);
        target->bind();
        effect.draw(0, 16);
        target->unbind();
    }

    RGBA at(int x, int y) { return targetPixel(*target, x, y); }

    FrameBufferObject* target = nullptr;
};

bool isRed(const RGBA& p) { return p[0] > 247 && p[1] < 8 && p[2] < 8; }
bool isBlue(const RGBA& p) { return p[0] < 8 && p[1] < 8 && p[2] > 247; }

// Half side 0.5 in the middle: the middle half of the target is red.
TEST_F(@NAME@Draw, DrawsTheTintedSquareWhereTheTracksPutIt) {
    struct Case {
        const char* name;
        Keys keys;
        std::vector<std::pair<int, int>> red, blue;
    } cases[] = {
        {"middle", {}, {{32, 32}, {20, 44}}, {{4, 4}, {60, 32}}},
        {"moved right", {{"pos.x", {{0, 0.5f}}}}, {{52, 32}}, {{20, 32}}},
        {"grown", {{"size", {{0, 0.5f}}}}, {{2, 2}, {61, 61}}, {}},
    };
    for (Case& c : cases) {
        c.keys["alpha"] = {{0, 1.0f}};
        @NAME@& effect = make(c.keys);
        drawInto(effect);
        for (const auto& [x, y] : c.red) EXPECT_TRUE(isRed(at(x, y))) << c.name << " at " << x << "," << y;
        for (const auto& [x, y] : c.blue) EXPECT_TRUE(isBlue(at(x, y))) << c.name << " at " << x << "," << y;
    }
}

TEST_F(@NAME@Draw, AlphaFadesTheSquareAndZeroDrawsNothing) {
    @NAME@& hidden = make({});
    drawInto(hidden);
    EXPECT_TRUE(isBlue(at(32, 32)));
    @NAME@& half = make({{"alpha", {{0, 0.5f}}}});
    drawInto(half);
    const RGBA mixed = at(32, 32);
    EXPECT_NEAR(mixed[0], 128, 2);
    EXPECT_NEAR(mixed[2], 128, 2);
}

TEST_F(@NAME@Draw, AMissingPictureIsReportedOnceAndNothingDrawn) {
    CaptureLog log;
    @NAME@& effect = make({{"alpha", {{0, 1.0f}}}}, "ghost");
    EXPECT_EQ(log.take(), "probe (@NAME@): texture 'ghost' not found, not drawn\n");
    drawInto(effect);
    EXPECT_EQ(log.take(), "");
    EXPECT_TRUE(isBlue(at(32, 32)));
}

TEST_F(@NAME@Draw, GivesTheGLStateBack) {
    @NAME@& effect = make({{"alpha", {{0, 0.5f}}}});
    target->bind();
    const GLStateSnapshot before = GLStateSnapshot::take();
    const std::vector<float> view = modelView();
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    effect.draw(0, 16);
    const GLStateSnapshot after = GLStateSnapshot::take();
    target->unbind();
    for (GLenum capability : GLStateSnapshot::switches) {
        EXPECT_EQ(after.enabled(capability), before.enabled(capability)) << capability;
    }
    EXPECT_EQ(after.modelviewDepth, before.modelviewDepth);
    EXPECT_EQ(after.projectionDepth, before.projectionDepth);
    EXPECT_EQ(after.matrixMode, before.matrixMode);
    EXPECT_EQ(after.projection, before.projection);
    EXPECT_EQ(after.texture, before.texture);
    EXPECT_EQ(modelView(), view);
    float colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(std::vector<float>(colour, colour + 4), std::vector<float>({0.25f, 0.5f, 0.75f, 1.0f}));
}

}  // namespace
EOF

# The registration: the header in order among the first block of the
# catalogue's includes, the class after the last one of the list.
temp_beside catalogue_tmp "$catalogue"
awk -v name="$name" '
  function include() { print "#include \"own/" name ".h\""; included = 1 }
  /^#include "[a-z]+\// && !included && !block_done {
    in_block = 1
    if ($0 > "#include \"own/" name ".h\"") include()
  }
  !/^#include "[a-z]+\// && in_block && !block_done {
    block_done = 1
    if (!included) include()
  }
  /^};$/ && !listed {
    print "    {\"" name "\", \"A picture drawn as a tinted square, placed, sized and faded by its tracks.\", {},"
    print "     make<" name ">},"
    listed = 1
  }
  { print }' "$catalogue" >"$catalogue_tmp"

mv -- "$header_tmp" "$header"
mv -- "$source_tmp" "$source"
mv -- "$definition_tmp" "$definition"
mv -- "$test_tmp" "$test"
mv -- "$catalogue_tmp" "$catalogue"
staged=()
cat <<EOF
New effect class $name:
  production/own/$name.h, .cpp    the class
  resources/definitions/$name.def    its parameters
  tests/gl/${name}Test.cpp    its GL test
  production/EffectCatalogue.cpp    its registration, at the end of the list
Build and test it:
  cmake --build build --target halvane gl_tests && (cd build && ctest -R ${name}Draw)
  cmake --build build --target effects_doc && cp build/effects.md docs/effects.md   # its entry in the listing
EOF
