// TimelinePrinter: writes a track container as timeline text in its canonical
// layout: instances in name order, keyframes in row order, value tracks in
// their order, two spaces of indentation per level, a blank line between
// instances. The parser reads it back to the same container.
#pragma once

#include <string>

class TrackContainer;

class TimelinePrinter {
public:
    static std::string print(const TrackContainer& container);
};
