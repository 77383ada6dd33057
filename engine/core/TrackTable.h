// TrackTable: the tracks an effect reads, indexed by the effect's track enum
// in the order of its names (Effect::bindTrackTable fills it at init). A
// track the effect could not get reads as one without keys: 0.
#pragma once

#include "time/TrackInterpolate.h"

#include <array>
#include <cstddef>
#include <cstdint>

template <std::size_t N>
class TrackTable {
public:
    void bind(std::size_t index, TrackInterpolate* track) { tracks[index] = track; }
    // The bound track; null when the effect could not get it.
    TrackInterpolate* track(std::size_t index) const { return tracks[index]; }

    float sample(std::size_t index, int32_t time) const {
        const TrackInterpolate* track = tracks[index];
        return track ? track->getValue(static_cast<uint32_t>(time)) : 0.0f;
    }

private:
    std::array<TrackInterpolate*, N> tracks{};
};
