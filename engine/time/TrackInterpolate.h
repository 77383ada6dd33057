// TrackInterpolate: a named value track of an effect ("alpha", "angle", ...),
// sampled at the demo time with the interpolation kind of each keyframe.
//
// The track samples with the row rate of the set that holds it (the track
// container keeps every set on its own rate); 20 rows per second until then.
#pragma once

#include "time/InterpolateKeyframe.h"
#include "time/Track.h"

#include <cstdint>
#include <string>
#include <vector>

class TrackInterpolate : public Track<InterpolateKeyframe> {
public:
    explicit TrackInterpolate(std::string name);

    // The value at a demo time; 0 for a track without keyframes. Before the
    // first keyframe it is the first value, from the last one on the last value.
    float getValue(uint32_t timeMs) const;
    const std::string& getName() const { return name; }

    // Appends the keyframes that matter for drawing or editing the rows
    // [fromRow, toRow]: those inside, with the neighbours that shape the
    // curve at both ends.
    void collectKeyframes(uint32_t fromRow, uint32_t toRow, std::vector<InterpolateKeyframe>& list) const;

    void setRowRate(int rate);
    int getRowRate() const { return rowRate; }

private:
    std::string name;
    int rowRate = 20;
    long double rowLengthMs = 1000.0L / 20;
};
