// TrackStartStop: when an effect instance is drawn, and into what. Start
// keyframes open an interval of rows, stop keyframes close it (both rows
// drawn); each start names the interval's framebuffer object or the screen.
// The priority orders the instances for drawing (see TrackContainer).
#pragma once

#include "time/StartStopKeyframe.h"
#include "time/Track.h"

#include <cstdint>
#include <vector>

class FrameBufferObject;

class TrackStartStop : public Track<StartStopKeyframe> {
public:
    explicit TrackStartStop(int32_t priority);

    bool isActive(uint32_t row) const;
    // The keyframe whose target applies in this row (the start that opened
    // the current interval); none outside an interval.
    const StartStopKeyframe* targetKeyframeAt(uint32_t row) const;
    // The framebuffer object to draw into in this row; none for the screen.
    FrameBufferObject* targetAt(uint32_t row) const;

    // True when the keyframes alternate start, stop, start, ... from the
    // first one; otherwise prints the offending keyframe and returns false.
    bool validate() const;
    // Appends the keyframes of the rows [fromRow, toRow], widened so that the
    // intervals open at either end are complete.
    void collectKeyframes(uint32_t fromRow, uint32_t toRow, std::vector<StartStopKeyframe>& list) const;

    int32_t getPriority() const { return priority; }
    void setPriority(int32_t value) { priority = value; }

private:
    int32_t priority;
};
