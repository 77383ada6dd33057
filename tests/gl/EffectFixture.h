// EffectFixture: a GL test fixture that makes production effects the way the
// demo system does (parameter group, declared tracks, a track set, init),
// with pools of its own installed as the process-wide ones for the test.
// Production shader programs are built from the sources in resources/shaders.
//
//   class MyEffectDraw : public EffectFixture {};
//   TEST_F(MyEffectDraw, Draws) {
//       addProductionShader("flag");
//       MyEffect& e = make<MyEffect>("name", "MyEffect", {{"key", "value"}}, {{"track", {{0, 1.0f}}}});
//       e.draw(0, 0);
//   }
#pragma once

#include "GLTestContext.h"

#include "core/DataEffectPool.h"
#include "core/Effect.h"
#include "core/VKNDemosys.h"
#include "resources/DataAnimationPool.h"
#include "resources/DataObjectPool.h"
#include "resources/DataShaderPool.h"
#include "resources/DataTexturePool.h"
#include "resources/FileBuffer.h"
#include "resources/ResourceAccess.h"
#include "resources/Shader.h"
#include "resources/ShaderBuilder.h"
#include "resources/Texture.h"
#include "script/ParameterGroup.h"
#include "time/TrackInterpolate.h"
#include "time/TrackSet.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class EffectFixture : public GLTest {
protected:
    // Track name -> keyframes (row, value), linear from one to the next.
    using Keys = std::map<std::string, std::vector<std::pair<uint32_t, float>>>;
    using Settings = std::map<std::string, std::string>;

    void SetUp() override {
        GLTest::SetUp();
        VKNDemosys::texturePool = &textures;
        VKNDemosys::shaderPool = &shaders;
        VKNDemosys::animationPool = &animations;
        VKNDemosys::objectPool = &objects;
        VKNDemosys::effectPool = &effects;
    }

    void TearDown() override {
        VKNDemosys::texturePool = nullptr;
        VKNDemosys::shaderPool = nullptr;
        VKNDemosys::animationPool = nullptr;
        VKNDemosys::objectPool = nullptr;
        VKNDemosys::effectPool = nullptr;
    }

    // Builds resources/shaders/<name>.vert and .frag into the shader pool.
    void addProductionShader(const std::string& name) {
        ShaderBuilder builder([](const std::string& file) { return loadTextFile(file, Files); });
        auto shader = std::make_unique<Shader>();
        ASSERT_TRUE(builder.buildShader(*shader, FIXTURES_DIR "/../../resources/shaders/", {name}))
            << builder.getMessage() << shader->getErrorLog();
        shaders.add(name, std::move(shader));
    }

    // A nearest-filtered texture of width x height RGBA texels, bottom row first.
    Texture* addTexture(const std::string& name, int width, int height, const std::vector<RGBA>& texels) {
        auto texture = std::make_unique<Texture>(width, height, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, texels.data());
        texture->setFilter(GL_NEAREST);
        Texture* stored = texture.get();
        textures.add(name, std::move(texture));
        return stored;
    }

    // Makes an effect as the demo system does and stores it in the effect pool.
    template <class E>
    E& make(const std::string& instance, const std::string& className, const Settings& settings = {},
            const Keys& keys = {}) {
        auto group = std::make_unique<ParameterGroup>(instance);
        group->set("class", className);
        for (const auto& [key, value] : settings) group->set(key, value);
        auto set = std::make_unique<TrackSet>(instance);
        for (const auto& [name, frames] : keys) {
            auto track = std::make_unique<TrackInterpolate>(name);
            for (const auto& [row, value] : frames) track->addKeyframe({row, value, Linear});
            set->addTrack(std::move(track));
        }
        auto effect = std::make_unique<E>();
        E& made = *effect;
        made.setParameterGroup(group.get());
        made.declareTracks();
        made.setTrackSet(set.get());
        groups.push_back(std::move(group));
        trackSets.push_back(std::move(set));
        effects.add(instance, std::move(effect));
        made.init();
        return made;
    }

    // The model-view matrix as OpenGL has it now.
    static std::vector<float> modelView() {
        std::vector<float> m(16);
        glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
        return m;
    }

    DataTexturePool textures;
    DataShaderPool shaders;
    DataAnimationPool animations;
    DataObjectPool objects;
    DataEffectPool effects;
    std::vector<std::unique_ptr<ParameterGroup>> groups;
    std::vector<std::unique_ptr<TrackSet>> trackSets;
};
