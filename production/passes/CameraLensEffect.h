// CameraLensEffect: draws nothing; it sets the screen's field of view from
// the track "track_fov" before the frame's effects draw, so the perspective
// breathes. The projection picks it up at its next rebuild (the next frame,
// or when the last framebuffer object is unbound). Nothing puts the old
// value back: the track should end at the default of 50 degrees.
//
// Only angles the projection can take reach the screen: the sampled value
// is kept within 1 to 179 degrees, and a value that is not a number keeps
// the angle the screen has (the first such value is reported, once). A
// track without keys leaves the angle alone until keys arrive (live, from
// the editor or a reloaded timeline).
#pragma once

#include "core/Effect.h"

#include <cstdint>
#include <memory>
#include <string>

class CameraLensEffect : public Effect {
public:
    static constexpr float narrowest = 1.0f;
    static constexpr float widest = 179.0f;

    void preDraw(int32_t time) override;
    void draw(int32_t time, int32_t delta) override;
    void init() override;
    std::unique_ptr<Effect> clone() const override;
    void declareTracks() override;

    // The angle the screen takes for a sampled one: within narrowest to
    // widest, the current angle for a value that is not a number.
    static float usableAngle(float sampled, float current);

private:
    enum TrackIndex { FieldOfView, TrackCount };

    // One line about the instance, in the form of its resource reports.
    void say(const std::string& text) const;

    TrackTable<TrackCount> tracks;
    bool reportedAngle = false;
};
