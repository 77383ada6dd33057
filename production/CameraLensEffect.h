// CameraLensEffect: draws nothing; it sets the screen's field of view from
// the track "track_fov" before the frame's effects draw, so the perspective
// breathes. The projection picks it up at its next rebuild (the next frame,
// or when the last framebuffer object is unbound). Nothing puts the old
// value back: the track should end at the default of 50 degrees.
#pragma once

#include "core/Effect.h"

#include <cstdint>
#include <memory>

class TrackInterpolate;

class CameraLensEffect : public Effect {
public:
    void preDraw(int32_t time) override;
    void draw(int32_t time, int32_t delta) override;
    void init() override;
    std::unique_ptr<Effect> clone() const override;
    void declareTracks() override;

private:
    TrackInterpolate* fieldOfView = nullptr;
};
