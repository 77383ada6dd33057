#include "MasterDroidEffect.h"

#include "render/ShaderColor.h"
#include "resources/FrameBufferObject.h"
#include "resources/Texture.h"
#include "scene/Scene.h"
#include "scene/SceneNode.h"

#include <GL/glew.h>

#include <string>

namespace {

const char* const trackNames[] = {"zpos", "num_passes"};

const char* const objectName = "master_droid";
const char* const glowNodeName = "GlowingParts";
const char* const glowInstanceName = "red_glow_instance";

}  // namespace

std::unique_ptr<Effect> MasterDroidEffect::clone() const { return std::make_unique<MasterDroidEffect>(); }

void MasterDroidEffect::declareTracks() { declareTrackTable(trackNames); }

void MasterDroidEffect::reset() {}

// Without the glow node or its instance only the glow is skipped; the droid
// itself needs the object, and the blur its program and targets.
void MasterDroidEffect::init() {
    droid = objectNamed(objectName);
    glowInstance = findShaderInstance<ShaderColor>(glowInstanceName, Missing::StepSkipped, "colour shader instance");
    findNode(droid, glowNodeName);
    zoomBlendShader = findShader("zoom_blend");
    blurXFbo = findFramebuffer("blurx");
    blurYFbo = findFramebuffer("blury");
    bindTrackTable(trackNames, tracks);
}

// The seams alone, flat red, into blurx; blury starts from last frame's clear.
void MasterDroidEffect::renderGlowingParts(float z) {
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
    glLoadIdentity();
    blurYFbo->bind();
    blurYFbo->setNeedsClear(true);
    blurYFbo->unbind();
}

void MasterDroidEffect::drawDroid(int32_t time, float z) const {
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
    if (!droid || !zoomBlendShader || !blurXFbo || !blurYFbo) return;
    const float z = tracks.sample(ZPos, time);
    renderGlowingParts(z);
    blur.run(*zoomBlendShader, *blurXFbo, *blurYFbo, tracks.sample(NumPasses, time));
    drawDroid(time, z);
    addGlow();
    glPopMatrix();
}
