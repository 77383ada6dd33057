// OverlayEffect: a framed picture laid over everything, through a shader
// that tints it with "color". The picture is the top-left 960 x 540 of a
// 1024 x 1024 texture. Blended by the track "alpha" unless the script sets
// "alphablend" to false (then it covers opaquely). Leaves the depth test on.
#pragma once

#include "core/Effect.h"

#include <cstdint>
#include <memory>

class Shader;
class Texture;

class OverlayEffect : public Effect {
public:
    void draw(int32_t time, int32_t delta) override;
    void init() override;
    std::unique_ptr<Effect> clone() const override;
    void declareTracks() override;

private:
    enum TrackIndex { Alpha, TrackCount };

    void beginBlending(int32_t time) const;
    void endBlending() const;
    static void drawPicture();

    Shader* shader = nullptr;
    Texture* texture = nullptr;
    TrackTable<TrackCount> tracks;
    bool alphaBlend = true;
};
