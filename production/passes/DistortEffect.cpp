/*
 * Redraws one of four framebuffers through a shader fed with a stripe and a noise texture. init()
 * resolves the resources and zeroes the clocks; draw() samples the source track, picks the input,
 * passes the uniforms and then advances both clocks, so a frame shows the clock values from before
 * its own delta. A frame that lacks a resource returns early and leaves the clocks where they
 * were.
 */
#include "DistortEffect.h"

#include "core/DeviceSpace.h"
#include "core/FullscreenQuad.h"
#include "resources/FrameBufferObject.h"
#include "resources/Shader.h"
#include "resources/Texture.h"

#include <GL/glew.h>

namespace {

const char* const trackNames[] = {"source"};

// inputIndex() returns positions in this list, so the order matters: a source value of 3 gives
// index 2, "offscreen3".
const char* const inputNames[] = {"offscreen", "offscreen2", "offscreen3", "offscreen4"};

// The noise and stripe clocks count seconds of demo time.
constexpr float secondsPerMs = 0.001f;

}  // namespace

std::unique_ptr<Effect> DistortEffect::clone() const { return std::make_unique<DistortEffect>(); }

void DistortEffect::declareTracks() { declareTrackTable(trackNames); }

void DistortEffect::reset() {
    noiseTime = 0.0f;
    stripeTime = 0.0f;
}

void DistortEffect::init() {
    reset();
    shader = findShader("distort");
    stripes = findTexture("hstripes");
    noise = findTexture("noise");
    if (stripes) stripes->setWrap(GL_REPEAT);
    // A missing input only blanks the frames whose "source" picks it.
    for (int i = 0; i < inputCount; ++i) inputs[i] = framebufferNamed(inputNames[i], Missing::StepSkipped);
    bindTrackTable(trackNames, tracks);
}

int DistortEffect::inputIndex(float source) {
    // The bounds are strict, so 2.5 itself matches no range and falls through to input 0, as do 1,
    // 7 and NaN.
    if (source > 1.5f && source < 2.5f) return 1;
    if (source > 2.5f && source < 3.5f) return 2;
    if (source > 3.5f && source < 4.5f) return 3;
    return 0;
}

// Expects the shader in use and both textures found, which draw() ensures before the call.
void DistortEffect::setUniforms(const FrameBufferObject& input) const {
    shader->setTexture0("Texture0", input.getTexture());
    shader->setTexture1("Texture1", stripes);
    shader->setTexture2("Texture2", noise);
    shader->setUniform1f("Brightness", 0.0f);
    shader->setUniform1f("Contrast", 0.5f);
    shader->setUniform1f("NoiseFrame", noiseTime);
    shader->setUniform1f("NoiseSpeed", 2.0f);
    shader->setUniform1f("NoiseRamp", 8.0f);
    shader->setUniform1f("hNoiseFrame", stripeTime);
    shader->setUniform1f("hNoiseSpeed", 4.0f);
}

void DistortEffect::draw(int32_t time, int32_t delta) {
    if (!shader || !stripes || !noise) return;
    FrameBufferObject* input = inputs[inputIndex(tracks.sample(Source, time))];
    if (!input) return;
    DeviceSpace::begin();
    shader->use();
    setUniforms(*input);
    glDisable(GL_DEPTH_TEST);
    FullscreenQuad::drawFromBottomLeft();
    shader->unuse();
    noiseTime += static_cast<float>(delta) * secondsPerMs;
    stripeTime += static_cast<float>(delta) * secondsPerMs;
    DeviceSpace::end();
    glEnable(GL_DEPTH_TEST);
    input->setNeedsClear(true);
}
