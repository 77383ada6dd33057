/*
 * Runs a zoom blur over an off-screen picture. init finds the shader and the three targets and
 * binds the track; draw copies the picture into blurXFbo, lets blur pass it back and forth with
 * blurYFbo, and draws blurYFbo. If a resource is missing, draw leaves the target untouched.
 */
#include "RadialBlurEffect.h"

#include "resources/FrameBufferObject.h"

#include <string>

namespace {

// num_passes sits at index 0, the value of NumPasses that draw samples with.
const char* const trackNames[] = {"num_passes"};

}  // namespace

std::unique_ptr<Effect> RadialBlurEffect::clone() const { return std::make_unique<RadialBlurEffect>(); }

void RadialBlurEffect::declareTracks() { declareTrackTable(trackNames); }

void RadialBlurEffect::reset() {}

void RadialBlurEffect::init() {
    zoomBlendShader = findShader("zoom_blend");
    offscreenFbo = findFramebuffer("offscreen");
    blurXFbo = findFramebuffer("blurx");
    blurYFbo = findFramebuffer("blury");
    bindTrackTable(trackNames, tracks);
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
    blur.run(*zoomBlendShader, *blurXFbo, *blurYFbo, tracks.sample(NumPasses, time));
    blurYFbo->drawScaled(1.0f);
}
