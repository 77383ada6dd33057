// TimelineParser: reads a production's timeline text into a track container
// (see README.md for the format). Errors name the line: "line 12: ...".
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TrackContainer;
class TrackInterpolate;
class TrackSet;

class TimelineParser {
public:
    // Where the text opens a value track.
    struct TrackLine {
        std::string instance;
        std::string track;
        int line = 0;
    };

    // Adds the timeline's instances to the container; false with getError()
    // set at the first bad line.
    bool parse(const std::string& text, TrackContainer& container);
    const std::string& getError() const { return error; }
    // The demo's rule for the start/stop keyframes the last parse read: in row
    // order each instance's keyframes are start, stop, start, ... False with
    // getError() naming the earliest line that breaks it.
    bool checkStartStop(const TrackContainer& container);
    // Every value track the last parse read, in text order.
    const std::vector<TrackLine>& getTrackLines() const { return trackLines; }

private:
    bool parseStatement(const std::vector<std::string>& words, TrackContainer& container);
    bool parseInstance(const std::vector<std::string>& words, TrackContainer& container);
    bool parseSwitch(const std::vector<std::string>& words);
    bool parseTrack(const std::vector<std::string>& words);
    bool parseValueKeyframe(const std::vector<std::string>& words);
    bool fail(const std::string& message);

    int line = 0;
    // The line of each start/stop keyframe, by instance and row.
    std::map<std::string, std::map<uint32_t, int>> switchLines;
    std::vector<TrackLine> trackLines;
    TrackSet* set = nullptr;
    TrackInterpolate* track = nullptr;
    std::string error;
};
