// TimelineParser: reads a production's timeline text into a track container
// (see README.md for the format). Errors name the line: "line 12: ...".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TrackContainer;
class TrackInterpolate;
class TrackSet;

class TimelineParser {
public:
    // Adds the timeline's instances to the container; false with getError()
    // set at the first bad line.
    bool parse(const std::string& text, TrackContainer& container);
    const std::string& getError() const { return error; }

private:
    bool parseStatement(const std::vector<std::string>& words, TrackContainer& container);
    bool parseInstance(const std::vector<std::string>& words, TrackContainer& container);
    bool parseSwitch(const std::vector<std::string>& words);
    bool parseTrack(const std::vector<std::string>& words);
    bool parseValueKeyframe(const std::vector<std::string>& words);
    bool fail(const std::string& message);

    int line = 0;
    TrackSet* set = nullptr;
    TrackInterpolate* track = nullptr;
    std::string error;
};
