// DistortEffect: an analogue-television distortion over one of four
// off-screen renderings ("offscreen" to "offscreen4", chosen by the track
// "source"): rolling stripes and noise from two textures, moved by two clocks
// that run with demo time. Leaves the depth test on; the input is cleared at
// the end of the frame.
#pragma once

#include "core/Effect.h"

#include <array>
#include <cstdint>
#include <memory>

class FrameBufferObject;
class Shader;
class Texture;

class DistortEffect : public Effect {
public:
    void draw(int32_t time, int32_t delta) override;
    void init() override;
    void reset() override;
    std::unique_ptr<Effect> clone() const override;
    void declareTracks() override;

    // Which of the four inputs a "source" value picks: 1 to 3 for values
    // strictly between 1.5 and 2.5, 2.5 and 3.5, 3.5 and 4.5; 0 otherwise.
    static int inputIndex(float source);

private:
    enum TrackIndex { Source, TrackCount };

    static constexpr int inputCount = 4;

    void setUniforms(const FrameBufferObject& input) const;

    Shader* shader = nullptr;
    Texture* stripes = nullptr;
    Texture* noise = nullptr;
    std::array<FrameBufferObject*, inputCount> inputs{};
    TrackTable<TrackCount> tracks;
    float noiseTime = 0.0f;
    float stripeTime = 0.0f;
};
