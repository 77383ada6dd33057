/*
 * Sets the demo system's global pool and screen pointers to members of the fixture for the length
 * of one test, and clears them again afterwards. Resources go into those pools by name, and an
 * effect finds them there when it is initialised. The rig holds one effect at a time, together
 * with the parameter group and track set it points to.
 */
#include "EffectRig.h"

#include "core/VKNDemosys.h"
#include "resources/FileBuffer.h"
#include "resources/ResourceAccess.h"
#include "resources/ShaderBuilder.h"
#include "time/TrackInterpolate.h"

#include <cstdlib>

namespace rig {

Keys constant(std::initializer_list<std::pair<const std::string, float>> values) {
    Keys keys;
    for (const auto& [name, value] : values) keys[name] = {{0, value}};
    return keys;
}

bool near(const RGBA& a, const RGBA& b) {
    for (int i = 0; i < 3; ++i) {
        // Inclusive: 100 matches 102 but not 103.
        if (std::abs(a[i] - b[i]) > 2) return false;
    }
    return true;
}

}  // namespace rig

void EffectRig::SetUp() {
    GLTest::SetUp();
    // Start with these off, so that what a test sees enabled was enabled by the effect or the
    // test.
    for (GLenum capability : {GL_CULL_FACE, GL_BLEND, GL_ALPHA_TEST, GL_COLOR_MATERIAL, GL_TEXTURE_2D}) {
        glDisable(capability);
    }
    VKNDemosys::texturePool = &textures;
    VKNDemosys::shaderPool = &shaders;
    VKNDemosys::fboPool = &fbos;
    screen.width = size;
    screen.height = size;
    screen.viewportWidth = size;
    screen.viewportHeight = size;
    VKNDemosys::screen = &screen;
}

void EffectRig::TearDown() {
    // Destroyed while the pools and the screen record are still installed.
    effect.reset();
    // The pools are members of this fixture, so the global pointers would dangle once it is gone.
    VKNDemosys::texturePool = nullptr;
    VKNDemosys::shaderPool = nullptr;
    VKNDemosys::fboPool = nullptr;
    VKNDemosys::screen = nullptr;
}

Shader* EffectRig::addProductionShader(const std::string& alias, const std::string& file) {
    ShaderBuilder builder([](const std::string& name) { return loadTextFile(name, Files); });
    auto shader = std::make_unique<Shader>();
    const bool built =
        builder.buildShader(*shader, FIXTURES_DIR "/../../resources/shaders/", {file.empty() ? alias : file});
    EXPECT_TRUE(built) << builder.getMessage() << shader->getErrorLog();
    Shader* stored = shader.get();
    // Stored even when the build failed; the failed expectation above is the signal.
    shaders.add(alias, std::move(shader));
    return stored;
}

FrameBufferObject* EffectRig::addTarget(const std::string& name) {
    // Nothing here clears the target, so paint it before relying on its pixels.
    auto target = std::make_unique<FrameBufferObject>(size, size, false, false);
    EXPECT_TRUE(target->isComplete()) << target->getStatus();
    FrameBufferObject* stored = target.get();
    fbos.add(name, std::move(target));
    return stored;
}

void EffectRig::paint(FrameBufferObject& target, const RGBA& ground, const std::vector<rig::Patch>& patches) {
    auto clearTo = [](const RGBA& colour) {
        glClearColor(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, colour[3] / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    target.bind();
    clearTo(ground);
    // Switched on after the ground, which has to cover the whole target; from here each clear
    // touches only its patch.
    glEnable(GL_SCISSOR_TEST);
    for (const rig::Patch& patch : patches) {
        glScissor(patch.x, patch.y, patch.width, patch.height);
        clearTo(patch.colour);
    }
    glDisable(GL_SCISSOR_TEST);
    target.unbind();
    GLTestContext::reset();
}

Texture* EffectRig::addTexture(const std::string& name, int width, int height, const std::vector<RGBA>& texels) {
    // Reads width x height entries, so texels must hold at least that many.
    auto texture = std::make_unique<Texture>(width, height, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, texels.data());
    texture->setFilter(GL_NEAREST);
    Texture* stored = texture.get();
    textures.add(name, std::move(texture));
    return stored;
}

void EffectRig::prepareEffect(std::unique_ptr<Effect> made, const std::string& className, const rig::Settings& settings,
                              const rig::Keys& keys) {
    // Assigned first, so the previous effect is destroyed before the group and track set it points
    // to are replaced below.
    effect = std::move(made);
    parameters = std::make_unique<ParameterGroup>("pass");
    parameters->set("class", className);
    for (const auto& [key, value] : settings) parameters->set(key, value);
    trackSet = std::make_unique<TrackSet>("pass");
    for (const auto& [name, frames] : keys) {
        auto track = std::make_unique<TrackInterpolate>(name);
        // Hold keeps a value until the next key: with (0, 1) and (10, 3), row 9 still gives 1.
        for (const auto& [row, value] : frames) track->addKeyframe({row, value, Hold});
        trackSet->addTrack(std::move(track));
    }
    // The effect gets plain pointers; the rig owns both objects and declares them before the
    // effect, so they outlive it. init comes last because lookups made there need the parameters.
    effect->setParameterGroup(parameters.get());
    effect->declareTracks();
    effect->setTrackSet(trackSet.get());
    effect->init();
}
