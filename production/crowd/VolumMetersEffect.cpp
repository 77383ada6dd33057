/*
 * Stretches the arena's meter bars to the music. init() collects the bars' shader instances and
 * hides their group, which preDraw() and postDraw() then show and hide around each frame. draw()
 * measures the spectrum against its running peaks and stores a new scale in each bar's shader,
 * which also serves as the bar's memory for the fall.
 */
#include "VolumMetersEffect.h"

#include "ScaleVolumMeterShader.h"

#include "core/VKNDemosys.h"
#include "scene/Scene.h"
#include "scene/SceneNode.h"
#include "time/Timer.h"

#include <string>

namespace {

const char* const trackNames[] = {"volsize"};

}  // namespace

std::unique_ptr<Effect> VolumMetersEffect::clone() const { return std::make_unique<VolumMetersEffect>(); }

void VolumMetersEffect::declareTracks() { declareTrackTable(trackNames); }

void VolumMetersEffect::init() {
    arena = objectNamed("arena", Missing::NotDrawn, "3D object");
    // Emptied first so a repeated init does not append the bars twice.
    bars.clear();
    if (arena) findBars();
    meterGroup = findNode(arena, "Volumeters");
    if (meterGroup) meterGroup->setVisible(false, true);
    peaks.reset();
    values.fill(0.0f);
    bindTrackTable(trackNames, tracks);
}

// Bars are numbered from 0 without gaps; the first missing number ends them.
void VolumMetersEffect::findBars() {
    for (int n = 0;; ++n) {
        const SceneNode* bar = arena->getNode("V" + std::to_string(n));
        if (!bar) break;
        // A null entry is kept on purpose: the index in the list decides which bin a bar follows.
        bars.push_back(dynamic_cast<ScaleVolumMeterShader*>(bar->getShaderInstance()));
    }
}

void VolumMetersEffect::preDraw(int32_t) {
    if (meterGroup) meterGroup->setVisible(true, true);
}

void VolumMetersEffect::postDraw(int32_t) {
    if (meterGroup) meterGroup->setVisible(false, true);
}

float VolumMetersEffect::nextScale(float scale, float value, int32_t delta) {
    // With a delta of 20 the fall is 1.0, so 3.0 drops to 2.0 unless the value is higher. The last
    // step may land below 1, as 1.5 does at 0.5, and the scale then rests until a larger value
    // lifts it.
    if (scale > 1.0f) scale -= 0.05f * static_cast<float>(delta);
    return value > scale ? value : scale;
}

// Bars past the last bin (a 23rd bar and on) keep their scale.
void VolumMetersEffect::draw(int32_t time, int32_t delta) {
    if (!arena) return;
    std::array<float, SpectrumPeaks::bins> spectrum{};
    VKNDemosys::timer->getSpectrum(0, SpectrumPeaks::bins, spectrum.data());
    peaks.update(spectrum);
    const float size = tracks.sample(VolSize, time);
    for (int b = 0; b < SpectrumPeaks::bins; ++b) values[b] = size * peaks.level(b);
    for (size_t i = 0; i < bars.size(); ++i) {
        const size_t bin = binsPerBar * i;
        if (!bars[i] || bin >= values.size()) continue;
        bars[i]->setScale(nextScale(bars[i]->getScale(), values[bin], delta));
    }
}
