/*
 * Installs the fixture's own pools as the demo system's global ones, fills them with what a test
 * needs, and hands effects their parameters and tracks before init runs. The add functions give
 * ownership to a pool and return a raw pointer, which is good only while the pool keeps the entry.
 * Pictures are painted and read back through the framebuffer object itself, so they don't depend
 * on the window.
 */
#include "EffectHarness.h"
#include "ProductionPrograms.h"

#include "core/Effect.h"
#include "core/VKNDemosys.h"
#include "resources/FrameBufferObject.h"
#include "resources/Shader.h"
#include "resources/Texture.h"
#include "scene/ObjectFile.h"
#include "scene/ObjectFileWriter.h"
#include "scene/Scene.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

EffectHarness::Keys EffectHarness::constant(std::initializer_list<std::pair<const std::string, float>> values) {
    Keys keys;
    // constant({{"alpha", 0.5f}}) gives "alpha" the single keyframe (0, 0.5). A name listed twice
    // keeps its last value.
    for (const auto& [name, value] : values) keys[name] = {{0, value}};
    return keys;
}

bool EffectHarness::near(const RGBA& a, const RGBA& b) {
    for (int i = 0; i < 3; ++i) {
        // A difference of 2 still passes and 3 fails: 255 matches 253 but not 252.
        if (std::abs(a[i] - b[i]) > 2) return false;
    }
    return true;
}

void EffectHarness::SetUp() {
    ScreenHarness::SetUp();
    VKNDemosys::texturePool = &textures;
    VKNDemosys::shaderPool = &shaders;
    VKNDemosys::fboPool = &fbos;
    VKNDemosys::objectPool = &objects;
    VKNDemosys::animationPool = &animations;
    VKNDemosys::effectPool = &effectPool;
}

void EffectHarness::TearDown() {
    // Effects made by makeEffect and initEffect go first, while the pools they looked things up in
    // still exist. Those in effectPool stay until the fixture itself is destroyed.
    effects.clear();
    ScreenHarness::TearDown();
    // Only files written by addObject are listed here; a path passed straight to loadObject is the
    // caller's and stays on disk.
    for (const std::string& path : objectFiles) std::remove(path.c_str());
}

Shader* EffectHarness::addProductionShader(const std::string& name, const std::vector<std::string>& list) {
    std::unique_ptr<Shader> shader = buildProductionProgram(list);
    Shader* stored = shader.get();
    // A program that did not build is not added, so effects looking up this name find it missing
    // and the caller gets null.
    if (shader) shaders.add(name, std::move(shader));
    return stored;
}

Shader* EffectHarness::addShader(const std::string& name, const std::string& vertex, const std::string& fragment) {
    auto shader = std::make_unique<Shader>();
    // EXPECT records a failure and carries on, so a shader that fails to compile or link is still
    // stored and returned.
    EXPECT_TRUE(shader->compileVertex(vertex)) << shader->getErrorLog();
    EXPECT_TRUE(shader->compileFragment(fragment)) << shader->getErrorLog();
    EXPECT_TRUE(shader->link()) << shader->getErrorLog();
    Shader* stored = shader.get();
    shaders.add(name, std::move(shader));
    return stored;
}

FrameBufferObject* EffectHarness::addFBO(const std::string& name, int width, int height, bool depth) {
    auto fbo = std::make_unique<FrameBufferObject>(width, height, depth, false);
    EXPECT_TRUE(fbo->isComplete()) << fbo->getStatus();
    FrameBufferObject* stored = fbo.get();
    fbos.add(name, std::move(fbo));
    // The contents of new framebuffer storage are undefined, so clear it before a test can read
    // it.
    fill(*stored, 0, 0, 0, 0);
    return stored;
}

Texture* EffectHarness::addTexture(const std::string& name, int width, int height, const std::vector<RGBA>& texels) {
    auto texture = std::make_unique<Texture>(width, height, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, texels.data());
    texture->setFilter(GL_NEAREST);
    Texture* stored = texture.get();
    textures.add(name, std::move(texture));
    return stored;
}

Scene* EffectHarness::addObject(const std::string& name, const ObjectData& data) {
    // The process id keeps test processes running side by side from overwriting each other's
    // files. Within one process the name alone tells files apart.
    const std::string path = testing::TempDir() + "effect_harness_" + std::to_string(getpid()) + "_" + name + ".obj";
    // Noted before saving, so that a half-written file is removed too.
    objectFiles.push_back(path);
    ObjectFileWriter writer;
    EXPECT_TRUE(writer.save(data, path)) << writer.getError();
    return loadObject(name, path);
}

Scene* EffectHarness::loadObject(const std::string& name, const std::string& path) {
    ObjectFile file(path);
    std::unique_ptr<Scene> scene = file.load();
    EXPECT_TRUE(scene) << file.getError();
    Scene* stored = scene.get();
    objects.add(name, std::move(scene));
    return stored;
}

Effect& EffectHarness::initEffect(std::unique_ptr<Effect> effect, const std::string& instance,
                                  const std::string& className, const Settings& settings) {
    Effect& made = *effect;
    // The reference outlives the move: the effects vector holds pointers, so its growth never
    // relocates an effect.
    prepare(std::move(effect), instance, className, settings, {});
    return made;
}

void EffectHarness::prepare(std::unique_ptr<Effect> effect, const std::string& instance,
                            const std::string& className, const Settings& settings, const Keys& keys) {
    // Must precede init, which looks up resources through the parameters attached here.
    maker.attach(*effect, instance, className, settings, keys, keyInterpolation);
    effect->init();
    effects.push_back(std::move(effect));
}

RGBA EffectHarness::targetPixel(FrameBufferObject& target, int x, int y) {
    RGBA rgba{};
    target.bind();
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    target.unbind();
    return rgba;
}

void EffectHarness::fill(FrameBufferObject& target, float r, float g, float b, float a) {
    target.bind();
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Back to OpenGL's initial clear colour, so that a later glClear doesn't inherit this fill.
    glClearColor(0, 0, 0, 0);
    target.unbind();
}

void EffectHarness::paint(FrameBufferObject& target, const RGBA& ground, const std::vector<Patch>& patches) {
    auto clearTo = [](const RGBA& colour) {
        glClearColor(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, colour[3] / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    target.bind();
    clearTo(ground);
    // The scissor box limits glClear, so each patch is a plain clear, free of shaders and
    // matrices. Later patches overwrite earlier ones where they overlap.
    glEnable(GL_SCISSOR_TEST);
    for (const Patch& patch : patches) {
        glScissor(patch.x, patch.y, patch.width, patch.height);
        clearTo(patch.colour);
    }
    glDisable(GL_SCISSOR_TEST);
    target.unbind();
    GLTestContext::reset();
}

std::vector<float> EffectHarness::modelView() {
    // OpenGL returns the matrix column by column, so the translation sits at 12 to 14:
    // glTranslatef(0, 0, -5) on the identity gives m[14] = -5.
    std::vector<float> m(16);
    glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
    return m;
}
