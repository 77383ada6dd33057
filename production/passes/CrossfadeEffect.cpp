/*
 * Draws one quad whose shader receives two framebuffer textures and a weight for each, sampled at
 * the current time. init() looks up the resources and binds the tracks; draw() relies on those
 * pointers and does nothing if the shader or either buffer is null.
 */
#include "CrossfadeEffect.h"

#include "core/DeviceSpace.h"
#include "core/FullscreenQuad.h"
#include "resources/FrameBufferObject.h"
#include "resources/Shader.h"

namespace {

// The order must match TrackIndex, whose values pick the track to sample.
const char* const trackNames[] = {"factor1", "factor2"};

}  // namespace

std::unique_ptr<Effect> CrossfadeEffect::clone() const { return std::make_unique<CrossfadeEffect>(); }

void CrossfadeEffect::declareTracks() { declareTrackTable(trackNames); }

void CrossfadeEffect::init() {
    buffer1 = findFramebuffer("buffer1");
    buffer2 = findFramebuffer("buffer2");
    shader = findShader("shader");
    bindTrackTable(trackNames, tracks);
}

// The corners run counter-clockwise from the top left: the winding of
// drawFromBottomLeft, whose rectangle and texture mapping are the same.
void CrossfadeEffect::draw(int32_t time, int32_t) {
    if (!shader || !buffer1 || !buffer2) return;
    DeviceSpace::begin();
    shader->use();
    // The weights are sampled independently; nothing here makes them add up to 1.
    shader->setUniform1f("buffer1_factor", tracks.sample(Factor1, time));
    shader->setUniform1f("buffer2_factor", tracks.sample(Factor2, time));
    shader->setTexture0("buffer1", buffer1->getTexture());
    shader->setTexture1("buffer2", buffer2->getTexture());
    FullscreenQuad::drawFromBottomLeft();
    shader->unuse();
    DeviceSpace::end();
}
