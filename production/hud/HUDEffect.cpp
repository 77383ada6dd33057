/*
 * Turns the music's spectrum and the frame delta into a head-up display. draw switches culling
 * off, fetches both channels with readSpectrum, sets up matrices and blending in beginState, draws
 * the widgets and closes with endState. The meters get their levels from the current spectrum
 * through bandLevel, while the rulers and scan lines keep their own positions and are moved by the
 * elapsed time.
 */
#include "HUDEffect.h"

#include "core/DeviceSpace.h"
#include "core/VKNDemosys.h"
#include "time/Timer.h"

#include <GL/glew.h>

namespace {

const std::array<float, 4> rulerColour = {1.0f, 0.25f, 0.25f, 0.75f};
const std::array<float, 4> meterColour = {1.0f, 0.0f, 0.0f, 0.75f};

// The bands: bins 0 to 30 drive the rings, bins 32 to 62 the bars.
constexpr int bandBins = 31;
constexpr int lowFirst = 0;
constexpr int highFirst = 32;
constexpr float lowScale = 512.0f / 32.0f;
constexpr float highScale = 10000.0f / 32.0f;
// The meters light every second segment, so 23 reaches segment 44 of a ring's 48, and 31 reaches
// segment 60 of a bar's 64.
constexpr int lowTop = 23;
constexpr int highTop = 31;

// Scrolling and sweeping move with the frame delta in milliseconds.
constexpr float rulerSpeed = -0.0002f;
constexpr float scanSpeedX = 0.0002f;
constexpr float scanSpeedY = 0.0003f;

}  // namespace

HUDEffect::HUDEffect()
    : ruler1(-0.9f, 1.0f, 0.05f, 3.0f, 150, 10, false, rulerColour),
      ruler2(-1.0f, -0.48f, 0.05f, 3.0f, 150, 10, true, rulerColour),
      barMeter1(-0.88f, -0.34f, 1.59f, 0.05f, 64, meterColour),
      barMeter2(-0.88f, -0.41f, 1.59f, 0.05f, 64, meterColour),
      ringMeter1(0.85f, -0.31f, 0.12f, 48, 0.05f, meterColour),
      ringMeter2(0.85f, 0.0f, 0.12f, 48, 0.05f, meterColour),
      gridScope(0.73f, 0.19f, 0.24f, 0.24f, 10, meterColour) {}

std::unique_ptr<Effect> HUDEffect::clone() const { return std::make_unique<HUDEffect>(); }

void HUDEffect::declareTracks() {}

void HUDEffect::reset() {}

void HUDEffect::init() {}

int HUDEffect::bandLevel(const float* spectrum, int first, int count, float scale, int top) {
    float sum = 0.0f;
    for (int i = first; i < first + count; ++i) sum += spectrum[i];
    // A high band summing to 0.05 gives 0.05 * 312.5 = 15.625, so level 15.
    const float level = sum * scale;
    // The negated test also catches NaN, which fails every ordered comparison and must not reach
    // the cast to int.
    if (!(level > 0.0f)) return 0;
    if (level >= static_cast<float>(top)) return top;
    return static_cast<int>(level);
}

const std::array<float, 16>& HUDEffect::projection() {
    // The -1 makes w equal to -z, so at the widgets' z = -1 the perspective division changes
    // nothing and x and y are merely scaled, by about 0.981 and 1.570.
    static const std::array<float, 16> matrix = {0.981053f, 0.0f, 0.0f,     0.0f,  0.0f, 1.56969f, 0.0f,     0.0f,
                                                 0.0f,      0.0f, -1.0025f, -1.0f, 0.0f, 0.0f,     -2.0025f, 0.0f};
    return matrix;
}

// Without a clock (nothing has loaded the sound stage) the display hears silence.
void HUDEffect::readSpectrum() {
    if (!VKNDemosys::timer) {
        spectrumLeft.fill(0.0f);
        spectrumRight.fill(0.0f);
        return;
    }
    VKNDemosys::timer->getSpectrum(0, bins, spectrumLeft.data());
    VKNDemosys::timer->getSpectrum(1, bins, spectrumRight.data());
}

void HUDEffect::beginState() const {
    DeviceSpace::begin();
    glMatrixMode(GL_PROJECTION);
    glMultMatrixf(projection().data());
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_COLOR_MATERIAL);
}

void HUDEffect::drawWidgets(int32_t delta) {
    const float elapsed = static_cast<float>(delta);
    // A major interval is 3 / 150 * 10 = 0.2, so a ruler jumps back about once a second. The
    // offset has to be negative, because Ruler wraps only at the lower end.
    ruler1.draw(elapsed * rulerSpeed);
    ruler2.draw(elapsed * rulerSpeed);
    barMeter1.draw(bandLevel(spectrumLeft.data(), highFirst, bandBins, highScale, highTop));
    barMeter2.draw(bandLevel(spectrumRight.data(), highFirst, bandBins, highScale, highTop));
    ringMeter1.draw(bandLevel(spectrumLeft.data(), lowFirst, bandBins, lowScale, lowTop));
    ringMeter2.draw(bandLevel(spectrumRight.data(), lowFirst, bandBins, lowScale, lowTop));
    gridScope.draw(elapsed * scanSpeedX, elapsed * scanSpeedY);
}

// Face culling is left on: the display switches it off for its own wedges
// and back on for the scenes that follow.
void HUDEffect::endState() const {
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_BLEND);
    DeviceSpace::end();
    glEnable(GL_CULL_FACE);
}

void HUDEffect::draw(int32_t, int32_t delta) {
    // Bar segments wind counter-clockwise and ring wedges clockwise, so culling either face would
    // make one kind of meter vanish.
    glDisable(GL_CULL_FACE);
    readSpectrum();
    beginState();
    drawWidgets(delta);
    endState();
}
