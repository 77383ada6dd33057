// StartStopKeyframe: one switch of a start/stop track (TrackStartStop).
#pragma once

#include <cstdint>
#include <string>

class FrameBufferObject;

enum StartStopKind : int32_t { StopKeyframe = 0, StartKeyframe = 1 };

struct StartStopKeyframe {
    uint32_t row = 0;
    // StartKeyframe or StopKeyframe; other values are kept as they were read.
    int32_t kind = StopKeyframe;
    // For a start keyframe: the framebuffer object the instance draws into
    // until the next stop, or "screen".
    std::string target = "screen";
    // The object named by target, resolved when the track is loaded; none for
    // the screen.
    FrameBufferObject* targetFbo = nullptr;
};
