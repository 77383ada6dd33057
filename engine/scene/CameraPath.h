// CameraPath: drives the view camera along a pooled Animation, either by a
// fraction of the path or by a demo time between a start and an end.
#pragma once

#include "script/TimePosition.h"

#include <cstdint>

class Animation;

class CameraPath {
public:
    explicit CameraPath(Animation* animation) : animation(animation) {}

    void setStart(const TimePosition& time) { start = time; }
    void setEnd(const TimePosition& time) { end = time; }

    // Clamps the fraction to 0..1, places the view camera and applies it.
    void applyAt(double fraction);
    // For a time from start to end: the fraction of that span, unclamped.
    void applyAtTime(uint32_t timeMs);

private:
    void place(double fraction);

    Animation* animation;
    TimePosition start;
    TimePosition end;
};
