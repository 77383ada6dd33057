// EffectHarness: the fixture for GL tests of effects that use pools, targets,
// 3D objects and tracks. On top of the screen record of ScreenHarness it
// installs its own texture, shader, framebuffer, object, animation and effect
// pools in VKNDemosys, builds shader programs from the production's sources
// in resources/shaders/, paints targets with known pictures, and makes
// effects the way the demo system does (parameter group, declared tracks,
// track set, init). Tests draw into targets of their own and read them back
// with targetPixel(), so the screen's letterbox never gets in the way; tests
// that draw on the screen itself set the record's viewport over the window.
//
//   class MyEffectDraw : public EffectHarness {};
//   TEST_F(MyEffectDraw, Shows) {
//       addProductionShader("blurx", {"blur"});
//       paint(*addFBO("offscreen", size, size), black, {{8, 8, 48, 48, white}});
//       auto& glow = makeEffect<GlowEffect>("glow", "GlowEffect", {{"blurx_shader", "blurx"}},
//                                           constant({{"alpha", 0.5f}}));
//       ...
//   }
#pragma once

#include "ScreenHarness.h"

#include "core/DataEffectPool.h"
#include "core/Effect.h"
#include "resources/DataAnimationPool.h"
#include "resources/DataFBOPool.h"
#include "resources/DataObjectPool.h"
#include "resources/DataShaderPool.h"
#include "resources/DataTexturePool.h"

#include "../support/EffectMaker.h"
#include "../support/PoolGuard.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class FrameBufferObject;
class Scene;
class Shader;
class Texture;
struct ObjectData;

class EffectHarness : public ScreenHarness {
protected:
    static constexpr int size = GLTestContext::width;
    static constexpr RGBA black{0, 0, 0, 255};
    static constexpr RGBA red{255, 0, 0, 255};
    static constexpr RGBA green{0, 255, 0, 255};
    static constexpr RGBA blue{0, 0, 255, 255};
    static constexpr RGBA white{255, 255, 255, 255};

    // Track name -> keyframes (row, value), each held until the next one
    // (or interpolated as keyInterpolation says).
    using Keys = EffectMaker::Keys;
    using Settings = EffectMaker::Settings;

    // A rectangle of a picture: from (x, y), bottom-left origin.
    struct Patch {
        int x, y, width, height;
        RGBA colour;
    };

    // Constant tracks: one held keyframe at row 0.
    static Keys constant(std::initializer_list<std::pair<const std::string, float>> values);
    // Within 2 in each colour channel (alpha is not compared).
    static bool near(const RGBA& a, const RGBA& b);

    void SetUp() override;
    void TearDown() override;

    // Builds resources/shaders/<list[0]>.vert and .frag with the further items
    // as defines; none (and a failed expectation) when they do not build.
    Shader* addProductionShader(const std::string& name, const std::vector<std::string>& list);
    Shader* addShader(const std::string& name, const std::string& vertex, const std::string& fragment);
    // A complete target, cleared to transparent black.
    FrameBufferObject* addFBO(const std::string& name, int width, int height, bool depth = false);
    // Fills the target with ground and then the patches, in order, and puts
    // the state every test starts from back.
    static void paint(FrameBufferObject& target, const RGBA& ground, const std::vector<Patch>& patches = {});
    // Nearest-filtered RGBA texels, bottom row first.
    Texture* addTexture(const std::string& name, int width, int height, const std::vector<RGBA>& texels);
    // Written with ObjectFileWriter and loaded back as the engine loads objects.
    Scene* addObject(const std::string& name, const ObjectData& data);
    // An object file (an importer's output, say) loaded as the engine loads objects.
    Scene* loadObject(const std::string& name, const std::string& path);

    template <class E>
    E& makeEffect(const std::string& instance, const std::string& className, const Settings& settings = {},
                  const Keys& keys = {}) {
        auto effect = std::make_unique<E>();
        E& made = *effect;
        prepare(std::move(effect), instance, className, settings, keys);
        return made;
    }

    // The same for an instance made elsewhere (from the effect catalogue, say).
    Effect& initEffect(std::unique_ptr<Effect> effect, const std::string& instance, const std::string& className,
                       const Settings& settings);

    // As makeEffect, but the instance goes into the effect pool, where other
    // instances (and the instance itself) find it by name, and its init is
    // left to the test: the demo system makes every instance before it
    // initialises the first.
    template <class E>
    E& addScriptInstance(const std::string& instance, const std::string& className, const Settings& settings = {},
                         const Keys& keys = {}) {
        auto effect = std::make_unique<E>();
        E& made = *effect;
        maker.attach(*effect, instance, className, settings, keys, keyInterpolation);
        effectPool.add(instance, std::move(effect));
        return made;
    }

public:
    // An instance other effects look up by name (a stand-in sky box, say);
    // the effect pool owns it.
    template <class E>
    E& addPoolEffect(const std::string& instance) {
        auto effect = std::make_unique<E>();
        E& added = *effect;
        effectPool.add(instance, std::move(effect));
        return added;
    }

    // A pixel of a target (origin bottom-left), read with the target bound.
    static RGBA targetPixel(FrameBufferObject& target, int x, int y);
    static void fill(FrameBufferObject& target, float r, float g, float b, float a);
    // The model-view matrix as OpenGL has it now.
    static std::vector<float> modelView();

protected:
    DataTexturePool textures;
    DataShaderPool shaders;
    DataFBOPool fbos;
    DataObjectPool objects;
    DataAnimationPool animations;
    DataEffectPool effectPool;
    PoolGuard poolGuard;  // after the pools
    Interpolation keyInterpolation = Hold;

private:
    void prepare(std::unique_ptr<Effect> effect, const std::string& instance, const std::string& className,
                 const Settings& settings, const Keys& keys);
    EffectMaker maker;
    std::vector<std::unique_ptr<Effect>> effects;
    std::vector<std::string> objectFiles;
};
