// HUDEffect: a cockpit-style head-up display in translucent red over the
// frame: two scrolling rulers, two bar meters on the high band and two ring
// meters on the low band of the music's left and right spectrum, and a small
// grid with two bouncing scan lines. It reads no parameters and has no tracks
// of its own; its start/stop track places it. It draws under its own fixed
// perspective and puts both matrices back.
#pragma once

#include "BarMeter.h"
#include "GridScope.h"
#include "RingMeter.h"
#include "Ruler.h"
#include "core/Effect.h"

#include <array>
#include <cstdint>
#include <memory>

class HUDEffect : public Effect {
public:
    static constexpr int bins = 64;

    // The meters' level of one band: the sum of count bins from first, times
    // scale, capped at top and cut to an integer. Silence, or a spectrum that
    // is no number, reads 0.
    static int bandLevel(const float* spectrum, int first, int count, float scale, int top);
    // The fixed projection, column-major: 65 degrees vertical field of view,
    // aspect 1.6, near 1, far 801.
    static const std::array<float, 16>& projection();

    HUDEffect();

    void draw(int32_t time, int32_t delta) override;
    void init() override;
    void reset() override;
    std::unique_ptr<Effect> clone() const override;
    void declareTracks() override;

private:
    void readSpectrum();
    void beginState() const;
    void drawWidgets(int32_t delta);
    void endState() const;

    Ruler ruler1, ruler2;
    BarMeter barMeter1, barMeter2;
    RingMeter ringMeter1, ringMeter2;
    GridScope gridScope;
    std::array<float, bins> spectrumLeft{};
    std::array<float, bins> spectrumRight{};
};
