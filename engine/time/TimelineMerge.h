// TimelineMerge: puts an editor's keys into the timeline text the way version
// control merges three versions of a file. For each value track the editor
// holds there are
//   - the base: the keys the editor started from (what it was given, or what
//     it held when it linked, then what was last saved);
//   - ours: the keys of the text on disk now;
//   - theirs: the editor's keys now.
// Row by row, a key the editor changed (added, changed or deleted) and the
// text did not is written; a key the text changed and the editor did not is
// kept; a key both changed, differently, is a conflict: the whole track is
// refused, with one line naming it and the row, and the text keeps its keys.
// Without a base nothing is known to be the editor's change: a track whose
// keys differ from the text's is refused.
//
// The text is changed with TimelineWriter, so every untouched line, comment
// and order stays byte for byte.
#pragma once

#include "time/InterpolateKeyframe.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TrackContainer;
class TrackInterpolate;

class TimelineMerge {
public:
    struct Counts {
        size_t changed = 0;
        size_t added = 0;
        size_t removed = 0;
    };

    TimelineMerge();
    ~TimelineMerge();

    // `theirs` holds the tracks the editor holds ("instance", "track" as in the
    // timeline); `base` the keys it started from for them (a track it lacks
    // started empty), or none. False, with getError() set and nothing merged,
    // when the text does not parse or a name cannot stand in it; refused
    // tracks are no failure (see getConflicts()).
    bool merge(const std::string& text, const TrackContainer* base, const TrackContainer& theirs);

    // The merged text; equal to the text when nothing changed.
    const std::string& getText() const { return result; }
    // The text as it was, parsed.
    const TrackContainer& getOurs() const { return *ours; }
    // The tracks written, with the keys the merged text holds for them.
    const TrackContainer& getMerged() const { return *merged; }
    // One line per refused track: "instance:track" and the row.
    const std::vector<std::string>& getConflicts() const { return conflicts; }
    // The refused tracks as "instance:track".
    const std::vector<std::string>& getRefused() const { return refused; }
    const Counts& getCounts() const { return counts; }
    // The instances the text lacked that the merged text appends.
    const std::vector<std::string>& getNewInstances() const { return newInstances; }
    const std::string& getError() const { return error; }

    // The three-way rule for one track; false, with the first row both sides
    // changed in `conflictRow`, when they clash. `base` null: no base.
    static bool mergeTrack(const std::vector<InterpolateKeyframe>* base, const std::vector<InterpolateKeyframe>& ours,
                           const std::vector<InterpolateKeyframe>& theirs, std::vector<InterpolateKeyframe>& out,
                           uint32_t& conflictRow);

private:
    void count(const std::vector<InterpolateKeyframe>& before, const std::vector<InterpolateKeyframe>& after);
    void refuse(const std::string& instance, const TrackInterpolate& track, uint32_t row, bool hasBase);
    void take(const std::string& instance, const std::string& track, const std::vector<InterpolateKeyframe>& keys);

    std::unique_ptr<TrackContainer> ours;
    std::unique_ptr<TrackContainer> merged;
    std::vector<std::string> conflicts;
    std::vector<std::string> refused;
    std::vector<std::string> newInstances;
    Counts counts;
    std::string result;
    std::string error;
};
