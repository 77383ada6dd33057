/*
 * Blends a coloured rectangle over the whole target. draw() sets up the state, samples the colour
 * tracks and asks opacityAt() for the alpha, which comes either from its own track or from the
 * timer's spectrum around the chosen bin. beginState() and endState() bracket the drawing; the
 * blend, depth and colour-material switches end at fixed values, not at those found before.
 */
#include "FadeEffect.h"

#include "core/DeviceSpace.h"
#include "core/FullscreenQuad.h"
#include "core/VKNDemosys.h"
#include "time/Timer.h"

#include <GL/glew.h>

namespace {

// "volume" is declared for the timeline's sake; nothing reads it.
const char* const trackNames[] = {"alpha", "red", "green", "blue", "fmod", "volume"};

// The clock's spectrum kind that averages the channels.
constexpr int meanSpectrum = 3;

}  // namespace

std::unique_ptr<Effect> FadeEffect::clone() const { return std::make_unique<FadeEffect>(); }

void FadeEffect::declareTracks() { declareTrackTable(trackNames); }

void FadeEffect::reset() { colour = {1.0f, 1.0f, 1.0f, 1.0f}; }

void FadeEffect::init() {
    reset();
    bindTrackTable(trackNames, tracks);
    spectrum.fill(0.0f);
}

// Compared as a float first, so huge values and NaN never reach the cast.
int FadeEffect::spectrumBin(float fmodValue) {
    // Negated so that NaN, which fails both comparisons, also returns -1. A value of 63.9 still
    // gives bin 63.
    if (!(fmodValue >= 1.0f && fmodValue < static_cast<float>(spectrumSize))) return -1;
    return static_cast<int>(fmodValue);
}

float FadeEffect::binAlpha(const Spectrum& values, int bin) {
    // The bin is at least 1 here because opacityAt() turns negative results away and spectrumBin()
    // never gives 0, so the lower neighbour exists. Values of 0.1, 0.2 and 0.1 give 2 * 0.4 = 0.8.
    float sum = values[bin - 1] + values[bin];
    if (bin + 1 < spectrumSize) sum += values[bin + 1];
    return 2.0f * sum;
}

float FadeEffect::opacityAt(int32_t time) {
    const int bin = spectrumBin(tracks.sample(Fmod, time));
    if (bin < 0) return tracks.sample(Alpha, time);
    // Without a timer the array keeps its contents, zeros since init(), and the alpha comes out as
    // 0.
    if (VKNDemosys::timer) VKNDemosys::timer->getSpectrum(meanSpectrum, spectrumSize, spectrum.data());
    return binAlpha(spectrum, bin);
}

void FadeEffect::beginState() const {
    DeviceSpace::begin();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
}

void FadeEffect::endState() const {
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glDisable(GL_COLOR_MATERIAL);
    DeviceSpace::end();
}

// The rectangle reaches -2..+2, past every edge of the target.
void FadeEffect::draw(int32_t time, int32_t) {
    beginState();
    colour = {tracks.sample(Red, time), tracks.sample(Green, time), tracks.sample(Blue, time), opacityAt(time)};
    glColor4fv(colour.data());
    glPushMatrix();
    glScalef(2.0f, 2.0f, 1.0f);
    FullscreenQuad::drawFromBottomLeft();
    glPopMatrix();
    endState();
}
