/*
 * Blurs an off-screen picture in two passes and lays the result over the current target. init
 * looks up the shaders, targets and kernel by name, and draw does nothing unless all of them were
 * found. The picture travels from sourceFbo through blurXFbo to blurYFbo; composite then reads
 * both ends of that chain, so clearSource has to come after it. beginState and endState bracket
 * these steps, and composite opens the matrix state that endState closes.
 */
#include "GlowEffect.h"

#include "core/DeviceSpace.h"
#include "core/FullscreenQuad.h"
#include "resources/FrameBufferObject.h"
#include "resources/Shader.h"
#include "resources/Texture.h"

#include <GL/glew.h>

#include <string>

std::unique_ptr<Effect> GlowEffect::clone() const { return std::make_unique<GlowEffect>(); }

void GlowEffect::reset() {}

void GlowEffect::init() {
    reset();
    blurXShader = findShader("blurx_shader");
    blurYShader = findShader("blury_shader");
    sourceFbo = findFramebuffer("source_fbo");
    blurXFbo = findFramebuffer("blurx_fbo");
    blurYFbo = findFramebuffer("blury_fbo");
    screenShader = findShader("screen_shader");
    for (FrameBufferObject* fbo : {sourceFbo, blurXFbo, blurYFbo}) {
        // Lookups past the border then repeat the edge texel instead of wrapping round and
        // bringing in light from the opposite side.
        if (fbo) fbo->getTexture()->setWrap(GL_CLAMP_TO_EDGE);
    }
    blurKernel = findTexture("blur_kernel");
}

bool GlowEffect::complete() const {
    return blurXShader && blurYShader && screenShader && sourceFbo && blurXFbo && blurYFbo && blurKernel;
}

void GlowEffect::beginState() const {
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

// One direction of the blur: from's picture through the shader into into.
void GlowEffect::blurPass(const Shader& shader, FrameBufferObject& from, FrameBufferObject& into,
                          float size) const {
    into.bind();
    shader.use();
    shader.setTexture0("source", from.getTexture());
    shader.setTexture1("kernel", blurKernel);
    shader.setUniform1f("blur_radius", blurRadius);
    shader.setUniform1f("texture_size", size);
    from.drawScaled(1.0f);
    shader.unuse();
    into.unbind();
}

// The source and its blur, mixed by the screen program into the target that
// was current when the draw began. The matrices stay pushed until endState.
void GlowEffect::composite() const {
    DeviceSpace::begin();
    screenShader->use();
    screenShader->setUniform1f("opacity", opacity);
    screenShader->setTexture0("destination", sourceFbo->getTexture());
    screenShader->setTexture1("source", blurYFbo->getTexture());
    FullscreenQuad::draw();
    screenShader->unuse();
    // White is set while colour material is still on, so the material that follows the colour is
    // left white too.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glDisable(GL_COLOR_MATERIAL);
}

void GlowEffect::clearSource() const {
    sourceFbo->bind();
    sourceFbo->clear();
    sourceFbo->unbind();
}

// The depth test stays off.
void GlowEffect::endState() const {
    DeviceSpace::end();
    glEnable(GL_CULL_FACE);
}

void GlowEffect::draw(int32_t, int32_t) {
    if (!complete()) return;
    beginState();
    // Each pass is given the target's size along its own direction: the width here, the height for
    // the y pass.
    blurPass(*blurXShader, *sourceFbo, *blurXFbo, static_cast<float>(blurXFbo->getWidth()));
    blurPass(*blurYShader, *blurXFbo, *blurYFbo, static_cast<float>(blurYFbo->getHeight()));
    composite();
    clearSource();
    endState();
}
