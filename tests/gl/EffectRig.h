// Test rig for effect classes: the texture, shader and framebuffer pools and
// a screen record installed as the demo system's, the production's shader
// programs built from resources/shaders/, framebuffer objects painted with
// known pictures, and effects made the way the demo system makes them
// (parameter group, declared tracks, track set, init).
//
//   class MyPass : public EffectRig {};
//   TEST_F(MyPass, ...) {
//       addProductionShader("pixelate");
//       paint(*addTarget("offscreen"), black, {{8, 8, 48, 48, white}});
//       makeEffect<PixelateEffect>("PixelateEffect", {{"source", "offscreen"}}, constant({{"pixel_size", 4}}))
//           .draw(0, 20);
//       EXPECT_EQ(pixel(2, 2), white);
//   }
//
// The screen record covers the 256 x 256 window, so unbinding the last
// target restores the whole window with the record's perspective projection.
#pragma once

#include "GLTestContext.h"
#include "core/Effect.h"
#include "core/ScreenSettings.h"
#include "resources/DataFBOPool.h"
#include "resources/DataShaderPool.h"
#include "resources/DataTexturePool.h"
#include "script/ParameterGroup.h"
#include "time/TrackSet.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rig {

const RGBA black{0, 0, 0, 255};
const RGBA red{255, 0, 0, 255};
const RGBA green{0, 255, 0, 255};
const RGBA blue{0, 0, 255, 255};
const RGBA white{255, 255, 255, 255};

// Track name -> keyframes as (row, value), each held until the next one.
using Keys = std::map<std::string, std::vector<std::pair<uint32_t, float>>>;
using Settings = std::map<std::string, std::string>;

// Constant tracks: one held keyframe at row 0.
Keys constant(std::initializer_list<std::pair<const std::string, float>> values);

// Within 2 in each colour channel (alpha is not compared).
bool near(const RGBA& a, const RGBA& b);

// A rectangle of a picture: from (x, y), bottom-left origin.
struct Patch {
    int x, y, width, height;
    RGBA colour;
};

}  // namespace rig

class EffectRig : public GLTest {
protected:
    static constexpr int size = GLTestContext::width;

    void SetUp() override;
    void TearDown() override;

    // The production's program resources/shaders/<file>.vert/.frag under the alias.
    Shader* addProductionShader(const std::string& alias, const std::string& file = "");
    // A window-sized target.
    FrameBufferObject* addTarget(const std::string& name);
    // Fills the target with ground and then the patches, in order.
    void paint(FrameBufferObject& target, const RGBA& ground, const std::vector<rig::Patch>& patches = {});
    // A nearest-filtered texture of width x height RGBA texels, bottom row first.
    Texture* addTexture(const std::string& name, int width, int height, const std::vector<RGBA>& texels);

    // Makes an effect of class T as the demo system does; the rig keeps it
    // until the next call. The group is named "pass" and carries "class".
    template <class T>
    T& makeEffect(const std::string& className, const rig::Settings& settings, const rig::Keys& keys = {}) {
        auto made = std::make_unique<T>();
        T& reference = *made;
        prepareEffect(std::move(made), className, settings, keys);
        return reference;
    }

    DataTexturePool textures;
    DataShaderPool shaders;
    DataFBOPool fbos;
    ScreenSettings screen;

private:
    void prepareEffect(std::unique_ptr<Effect> made, const std::string& className, const rig::Settings& settings,
                       const rig::Keys& keys);

    std::unique_ptr<ParameterGroup> parameters;
    std::unique_ptr<TrackSet> trackSet;
    std::unique_ptr<Effect> effect;
};
