/*
 * Draws a full-screen quad that shows the texture of one framebuffer through the "lens" shader.
 * init looks up both resources and restarts the raster; each draw samples the tracks at the
 * current time and passes them on as uniforms. The raster offset is the only value carried from
 * frame to frame.
 */
#include "LensEffect.h"

#include "core/DeviceSpace.h"
#include "core/FullscreenQuad.h"
#include "resources/FrameBufferObject.h"
#include "resources/Shader.h"

#include <GL/glew.h>

namespace {

// Each names the track and the uniform of the same index.
const char* const trackNames[] = {"depth", "multiplier", "divider"};

// The raster moves 0.0025 per 10 ms of demo time.
constexpr float scrollPerMs = 0.0025f / 10.0f;

}  // namespace

std::unique_ptr<Effect> LensEffect::clone() const { return std::make_unique<LensEffect>(); }

void LensEffect::declareTracks() { declareTrackTable(trackNames); }

void LensEffect::init() {
    rasterScroll = 0.0f;
    shader = shaderNamed("lens");
    source = findFramebuffer("source_buffer");
    bindTrackTable(trackNames, tracks);
}

void LensEffect::setUniforms(int32_t time) const {
    shader->setTexture0("tex", source->getTexture());
    shader->setUniform1f("rasterScroll", rasterScroll);
    for (int i = 0; i < TrackCount; ++i) shader->setUniform1f(trackNames[i], tracks.sample(i, time));
    shader->setUniform1f("rasterSize2", 1.0f);
}

void LensEffect::draw(int32_t time, int32_t delta) {
    if (!shader || !source) return;
    glDisable(GL_CULL_FACE);
    DeviceSpace::begin();
    shader->use();
    setUniforms(time);
    FullscreenQuad::draw();
    shader->unuse();
    // Advanced after the quad is drawn, so the first frame after init shows offset 0; a delta of
    // 20 ms adds 0.005.
    rasterScroll += static_cast<float>(delta) * scrollPerMs;
    DeviceSpace::end();
    glEnable(GL_CULL_FACE);
}
