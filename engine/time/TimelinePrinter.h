// TimelinePrinter: writes a track container as timeline text in its canonical
// layout: instances in name order, keyframes in row order, value tracks in
// their order, two spaces of indentation per level, a blank line between
// instances. The parser reads it back to the same container.
#pragma once

#include "time/InterpolateKeyframe.h"

#include <string>

class TrackContainer;
class TrackSet;

class TimelinePrinter {
public:
    static std::string print(const TrackContainer& container);
    // The instance line and its start/stop keyframes, each line ending in "\n".
    static std::string instanceHead(const TrackSet& set);
    // "<row> <interpolation> <value>", without indentation or line end.
    static std::string keyframeStatement(const InterpolateKeyframe& keyframe);
};
