#include "BlendEffect.h"

#include "core/DeviceSpace.h"
#include "core/FullscreenQuad.h"
#include "core/Log.h"
#include "core/VKNDemosys.h"
#include "resources/DataFBOPool.h"
#include "resources/Shader.h"
#include "resources/Texture.h"
#include "script/MethodCall.h"
#include "script/ParameterGroup.h"
#include "script/TextConversion.h"

#include <GL/glew.h>

std::unique_ptr<Effect> BlendEffect::clone() const { return std::make_unique<BlendEffect>(); }

void BlendEffect::reset() { opacity = 1.0f; }

void BlendEffect::init() {
    reset();
    enabled = 0;
    opacity = toFloat(parameterGroup->get("opacity"));
    shader = findShader("shader");
    // The inputs come only from the block's method call, made right after
    // this init: a block without one never draws.
    if (!parameterGroup->has(MethodCall::settingKey)) checkResource(nullptr, "method call", "setBuffers");
}

void BlendEffect::callMethod(const std::string& methodName, const ParameterGroup& parameters) {
    if (methodName != "setBuffers") return;
    setBuffers(parameters.get("p2"), parameters.get("p3"));
}

// Either name missing from the pool leaves the pass off.
void BlendEffect::setBuffers(const std::string& sourceName, const std::string& destinationName) {
    const DataFBOPool& pool = *VKNDemosys::fboPool;
    enabled = pool.hasFBO(sourceName) && pool.hasFBO(destinationName) ? 1 : 0;
    if (enabled != 1) {
        Log() << "Failed to locate vbo";
        return;
    }
    source = pool.getFBO(sourceName);
    destination = pool.getFBO(destinationName);
}

// The pass's rectangle is wound clockwise, so the timeline's draw runs it
// with face culling off whatever the effects before it left, and puts the
// switch back afterwards.
void BlendEffect::draw(int32_t, int32_t) {
    const GLboolean culling = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    blend();
    if (culling) glEnable(GL_CULL_FACE);
}

// The matrices are saved and restored, so what the frame draws after the
// pass keeps its projection.
void BlendEffect::beginState() const {
    DeviceSpace::begin();
    glDisable(GL_DEPTH_TEST);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void BlendEffect::endState() const {
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_COLOR_MATERIAL);
    DeviceSpace::end();
}

void BlendEffect::blend() {
    if (enabled != 1 || !shader) return;
    beginState();
    source->getTexture()->setWrap(GL_CLAMP_TO_EDGE);
    destination->getTexture()->setWrap(GL_CLAMP_TO_EDGE);
    shader->use();
    shader->setUniform1f("opacity", opacity);
    shader->setTexture0("source", source->getTexture());
    shader->setTexture1("destination", destination->getTexture());
    FullscreenQuad::draw();
    shader->unuse();
    endState();
    source->setNeedsClear(true);
    destination->setNeedsClear(true);
}
