/*
 * Blurs the offscreen picture and draws the result into the frame. The picture is copied into
 * blurx, the blur then works between blurx and blury, and blury is what gets shown. draw needs the
 * shader and all three framebuffers and otherwise leaves the frame untouched.
 */
#include "RadialBlurEffect.h"

#include "core/VKNDemosys.h"
#include "resources/DataShaderPool.h"
#include "resources/FrameBufferObject.h"
#include "script/ParameterGroup.h"

#include <string>

std::unique_ptr<Effect> RadialBlurEffect::clone() const { return std::make_unique<RadialBlurEffect>(); }

void RadialBlurEffect::declareTracks() { declareTrack("num_passes"); }

void RadialBlurEffect::reset() {}

void RadialBlurEffect::init() {
    const std::string shaderName = parameterGroup->get("zoom_blend");
    zoomBlendShader = VKNDemosys::shaderPool->getShader(shaderName);
    checkResource(zoomBlendShader, "shader", shaderName);
    offscreenFbo = findFramebuffer("offscreen");
    blurXFbo = findFramebuffer("blurx");
    blurYFbo = findFramebuffer("blury");
    numPasses = getTrack("num_passes");
}

// blurx gets the picture; blury keeps what the end of the last frame cleared it to.
void RadialBlurEffect::loadPicture() const {
    blurXFbo->bind();
    blurXFbo->setNeedsClear(true);
    offscreenFbo->drawScaled(1.0f);
    blurXFbo->unbind();
    blurYFbo->bind();
    blurYFbo->setNeedsClear(true);
    blurYFbo->unbind();
}

void RadialBlurEffect::draw(int32_t time, int32_t) {
    if (!zoomBlendShader || !offscreenFbo || !blurXFbo || !blurYFbo) return;
    loadPicture();
    // The copy must already be in blurx here, and the pass count is sampled anew each frame.
    blur.run(*zoomBlendShader, *blurXFbo, *blurYFbo, sample(numPasses, time));
    // The result is taken from blury whatever the number of passes.
    blurYFbo->drawScaled(1.0f);
}
