// TimelineWriter: puts value keyframes into a timeline text while keeping the
// text as it was written. An unchanged keyframe's line stays byte for byte, a
// changed one is rewritten in place (its indentation and comment kept), a
// keyframe that is gone loses its line, a new one is inserted in row order.
// A track the text lacks goes at the end of its instance's block, an instance
// the text lacks at the end of the text, both only when they have keyframes.
// Comments, blank lines, order, priorities and start/stop keyframes stay.
#pragma once

#include "time/InterpolateKeyframe.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

class TrackContainer;
class TrackInterpolate;
class TrackSet;

class TimelineWriter {
public:
    // The text with the value keyframes of every track of `values` in place
    // of its own (tracks `values` lacks stay as they are). False, with
    // getError() set, when the text does not parse or a name to be added
    // cannot stand in the text. The result equals the text when nothing
    // changed.
    bool merge(const std::string& text, const TrackContainer& values);
    const std::string& getText() const { return result; }
    const std::string& getError() const { return error; }

private:
    struct KeyLine {
        size_t line;
        InterpolateKeyframe keyframe;
    };
    struct TrackLines {
        size_t header = 0;
        std::vector<KeyLine> keys;  // in the order of the text
    };
    struct InstanceLines {
        size_t last = 0;  // the block's last statement
        std::string trackIndent;
        std::map<std::string, TrackLines> tracks;
    };

    // What goes into one gap between lines, in this order: the new keys of
    // the track that ends there, the instance's new tracks, new instances. So
    // a key never lands under a track that was added after its own.
    enum Phase { TrackKeys, NewTrack, NewInstance };
    using Slot = std::pair<size_t, Phase>;

    void scan(const std::string& text);
    bool mergeSet(const TrackSet& set);
    void mergeTrack(const TrackLines& lines, const TrackInterpolate& track);
    bool appendTrack(const std::string& instance, Slot slot, const std::string& indent, const TrackInterpolate& track);
    bool appendSet(const TrackSet& set);
    void assemble();

    std::vector<std::string> lines;
    std::vector<bool> removed;
    // Lines to insert before line i (i = lines.size(): at the end).
    std::map<Slot, std::vector<std::string>> inserted;
    std::map<std::string, InstanceLines> instances;
    bool endsWithLineEnd = false;
    std::string result;
    std::string error;
};
