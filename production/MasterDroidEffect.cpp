/*
 * Draws the droid with a blurred red glow over its seams. Each frame the seams are rendered into
 * one framebuffer, the blur works between that one and a second, the lit droid is drawn into the
 * frame, and the second framebuffer's picture is added on top. The steps share the model-view
 * matrix: the first one pushes it and the end of draw pops it.
 */
#include "MasterDroidEffect.h"

#include "core/VKNDemosys.h"
#include "render/ShaderCache.h"
#include "render/ShaderColor.h"
#include "resources/DataObjectPool.h"
#include "resources/DataShaderPool.h"
#include "resources/FrameBufferObject.h"
#include "resources/Texture.h"
#include "scene/Scene.h"
#include "scene/SceneNode.h"
#include "script/ParameterGroup.h"

#include <GL/glew.h>

#include <string>

namespace {

const char* const objectName = "master_droid";
const char* const glowNodeName = "GlowingParts";
const char* const glowInstanceName = "red_glow_instance";

}  // namespace

std::unique_ptr<Effect> MasterDroidEffect::clone() const { return std::make_unique<MasterDroidEffect>(); }

void MasterDroidEffect::declareTracks() {
    declareTrack("zpos");
    declareTrack("num_passes");
}

void MasterDroidEffect::reset() {}

// Without the glow node or its instance only the glow is skipped; the droid
// itself needs the object, and the blur its program and targets.
void MasterDroidEffect::init() {
    droid = VKNDemosys::objectPool->get(objectName);
    checkResource(droid, "object", objectName);
    zpos = getTrack("zpos");
    ShaderCache* cache = ShaderCache::current();
    // A missing cache, an unknown name and an instance of another class all end as null here, and
    // the glow is then skipped.
    glowInstance = dynamic_cast<ShaderColor*>(cache ? cache->find(glowInstanceName) : nullptr);
    checkResource(glowInstance, "colour shader instance", glowInstanceName, Missing::StepSkipped);
    if (droid) checkResource(droid->getNode(glowNodeName), "node", glowNodeName, Missing::StepSkipped);
    const std::string shaderName = parameterGroup->get("zoom_blend");
    zoomBlendShader = VKNDemosys::shaderPool->getShader(shaderName);
    checkResource(zoomBlendShader, "shader", shaderName);
    blurXFbo = findFramebuffer("blurx");
    blurYFbo = findFramebuffer("blury");
    numPasses = getTrack("num_passes");
}

// The seams alone, flat red, into blurx; blury starts from last frame's clear.
void MasterDroidEffect::renderGlowingParts(float z) {
    // Identity is loaded before the push, so that is what the pop in draw restores: the view that
    // was set before this effect is not kept.
    glLoadIdentity();
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, z);
    blurXFbo->bind();
    blurXFbo->setNeedsClear(true);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glowingParts = droid->getNode(glowNodeName);
    if (glowInstance && glowingParts) {
        glowInstance->setColor(1.0f, 0.0f, 0.0f, 1.0f);
        glowingParts->drawMesh(0, false);
    }
    blurXFbo->unbind();
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    // Drops the translation by z. drawDroid translates by z again, and without this reset a droid
    // at -10 would land at -20.
    glLoadIdentity();
    blurYFbo->bind();
    blurYFbo->setNeedsClear(true);
    blurYFbo->unbind();
}

void MasterDroidEffect::drawDroid(int32_t time, float z) const {
    // Both were switched off at the end of the glow pass, so the solid droid needs them enabled
    // again.
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glTranslatef(0.0f, 0.0f, z);
    droid->enableLights();
    droid->drawTree(static_cast<float>(time), 0);
    droid->disableLights();
}

// Additive, so black leaves the droid as it is.
void MasterDroidEffect::addGlow() const {
    blurYFbo->getTexture()->drawBlended(GL_ONE, GL_ONE, 2.0f, 2.0f, -1.0f, 1.0f);
}

void MasterDroidEffect::draw(int32_t time, int32_t) {
    // Returns before the matrix is pushed, so push and pop stay paired.
    if (!droid || !zoomBlendShader || !blurXFbo || !blurYFbo) return;
    const float z = sample(zpos, time);
    renderGlowingParts(z);
    // The number of passes is sampled each frame, so the track can animate the strength of the
    // blur.
    blur.run(*zoomBlendShader, *blurXFbo, *blurYFbo, sample(numPasses, time));
    drawDroid(time, z);
    addGlow();
    // Matches the push in renderGlowingParts.
    glPopMatrix();
}
