// FadeEffect: the whole target fades towards a colour from the tracks "red",
// "green" and "blue". The opacity comes from the track "alpha", or, while
// "fmod" names a spectrum bin (1 to 63), from the music: twice the sum of
// that bin and its neighbours in the mean spectrum, so the fade pulses with
// the song. Draws without a shader; leaves blending and colour material off,
// the depth test on and the colour white.
#pragma once

#include "core/Effect.h"

#include <array>
#include <cstdint>
#include <memory>

class FadeEffect : public Effect {
public:
    void draw(int32_t time, int32_t delta) override;
    void init() override;
    void reset() override;
    std::unique_ptr<Effect> clone() const override;
    void declareTracks() override;

private:
    static constexpr int spectrumSize = 64;
    using Spectrum = std::array<float, spectrumSize>;

    // The spectrum bin an "fmod" value names: its integer part when that is
    // 1 to 63, otherwise -1 (the "alpha" track then rules).
    static int spectrumBin(float fmodValue);
    // Twice the sum of the bin and its neighbours; bin 63 has no upper one.
    static float binAlpha(const Spectrum& spectrum, int bin);

    // In declaration order; each names the track of the same index in trackNames.
    enum TrackIndex { Alpha, Red, Green, Blue, Fmod, Volume, TrackCount };

    float opacityAt(int32_t time);
    void beginState() const;
    void endState() const;

    std::array<float, 4> colour{1.0f, 1.0f, 1.0f, 1.0f};
    Spectrum spectrum{};
    TrackTable<TrackCount> tracks;
};
