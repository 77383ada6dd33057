/*
 * Redraws the texture of one framebuffer as a full-screen quad through a shader, with the block
 * count sampled from a track on every draw; without the shader or the framebuffer, draw returns
 * before it changes any state.
 */
#include "PixelateEffect.h"

#include "core/DeviceSpace.h"
#include "core/FullscreenQuad.h"
#include "resources/FrameBufferObject.h"
#include "resources/Shader.h"

#include <GL/glew.h>

namespace {

const char* const trackNames[] = {"pixel_size"};

}  // namespace

std::unique_ptr<Effect> PixelateEffect::clone() const { return std::make_unique<PixelateEffect>(); }

void PixelateEffect::declareTracks() { declareTrackTable(trackNames); }

void PixelateEffect::init() {
    shader = findShader("pixelate");
    source = findFramebuffer("source");
    bindTrackTable(trackNames, tracks);
}

void PixelateEffect::draw(int32_t time, int32_t) {
    if (!shader || !source) return;
    DeviceSpace::begin();
    glDisable(GL_CULL_FACE);
    shader->use();
    shader->setTexture0("tex", source->getTexture());
    // The value is passed unscaled, so a higher one gives a finer mosaic: 128 makes blocks half as
    // wide as 64.
    shader->setUniform1f("num_pixels", tracks.sample(PixelSize, time));
    FullscreenQuad::draw();
    shader->unuse();
    glEnable(GL_CULL_FACE);
    DeviceSpace::end();
}
