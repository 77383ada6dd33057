/*
 * Parses the text into ours, then runs mergeTrack on each track of theirs with its base and text
 * keys. A merged track is tallied by count and stored in merged by take; a clash goes to refuse
 * and stays out of merged. At the end TimelineWriter applies merged to the original text, which
 * gives result. Since merge replaces both containers at its start, references to them from the
 * getters last only until the next call.
 */
#include "time/TimelineMerge.h"

#include "time/TimelineParser.h"
#include "time/TimelinePrinter.h"
#include "time/TimelineText.h"
#include "time/TimelineWriter.h"
#include "time/TrackContainer.h"

#include <array>
#include <map>

namespace {

using Keys = std::vector<InterpolateKeyframe>;
// The key of each side at a row: base, ours, theirs; null where none.
using Sides = std::array<const InterpolateKeyframe*, 3>;

// Two nulls are equal, so a key that both sides lack counts as agreement; a null against a key is
// a difference.
bool same(const InterpolateKeyframe* a, const InterpolateKeyframe* b) {
    return a == b || (a && b && timeline_text::sameKeyframe(*a, *b));
}

std::string describe(const InterpolateKeyframe* key) {
    return key ? TimelinePrinter::keyframeStatement(*key) : "no key";
}

// Null stands for a missing container, instance or track alike; otherwise the pointer refers to
// keys that the container's track holds.
const Keys* keysOf(const TrackContainer* container, const std::string& instance, const std::string& track) {
    const TrackSet* set = container ? container->getTrackSet(instance) : nullptr;
    const TrackInterpolate* found = set ? set->getTrack(track) : nullptr;
    return found ? &found->getKeyframes() : nullptr;
}

}  // namespace

TimelineMerge::TimelineMerge() = default;

TimelineMerge::~TimelineMerge() = default;

bool TimelineMerge::mergeTrack(const Keys* base, const Keys& ours, const Keys& theirs, Keys& out,
                               uint32_t& conflictRow) {
    // The ordered map makes out ascend by row and conflictRow the lowest clashing row. It holds
    // pointers into the inputs, so out must not be one of them.
    std::map<uint32_t, Sides> rows;
    const std::array<const Keys*, 3> sides = {base, &ours, &theirs};
    for (size_t side = 0; side < sides.size(); ++side) {
        if (!sides[side]) continue;
        for (const InterpolateKeyframe& key : *sides[side]) {
            rows.try_emplace(key.row, Sides{nullptr, nullptr, nullptr});
            rows[key.row][side] = &key;
        }
    }
    out.clear();
    for (const auto& [row, at] : rows) {
        // Sides that agree keep ours. With base A, ours A and theirs B, B is taken; with theirs
        // null instead, the key is dropped as deleted; with ours C and theirs B, neither matches
        // the base and the track clashes.
        const InterpolateKeyframe* taken = at[1];
        if (!same(at[1], at[2])) {
            if (!base || !(same(at[0], at[1]) || same(at[0], at[2]))) {
                conflictRow = row;
                out = ours;
                return false;
            }
            if (same(at[0], at[1])) taken = at[2];
        }
        if (taken) out.push_back(*taken);
    }
    return true;
}

void TimelineMerge::count(const Keys& before, const Keys& after) {
    std::map<uint32_t, const InterpolateKeyframe*> was;
    for (const InterpolateKeyframe& key : before) was[key.row] = &key;
    for (const InterpolateKeyframe& key : after) {
        const auto found = was.find(key.row);
        if (found == was.end()) {
            ++counts.added;
            continue;
        }
        if (!same(found->second, &key)) ++counts.changed;
        // Erasing each match leaves only the removed rows in was: rows 0 and 8 before, 8 and 16
        // after, give one added and one removed.
        was.erase(found);
    }
    counts.removed += was.size();
}

void TimelineMerge::refuse(const std::string& instance, const TrackInterpolate& track, uint32_t row, bool hasBase) {
    const std::string full = instance + ":" + track.getName();
    const TrackSet* set = ours->getTrackSet(instance);
    const TrackInterpolate* mine = set ? set->getTrack(track.getName()) : nullptr;
    refused.push_back(full);
    conflicts.push_back("'" + full + "' refused at row " + std::to_string(row) + ": the editor has " +
                        describe(track.findKeyframe(row)) + ", the file " +
                        describe(mine ? mine->findKeyframe(row) : nullptr) +
                        (hasBase ? ", and both changed it" : ", and there is no base to tell which changed"));
}

void TimelineMerge::take(const std::string& instance, const std::string& track, const Keys& keys) {
    // The tracks of one instance arrive one after another and ours is not changed here, so
    // comparing with the last name is enough to avoid duplicates.
    if (!ours->getTrackSet(instance) && !keys.empty() && (newInstances.empty() || newInstances.back() != instance))
        newInstances.push_back(instance);
    if (!merged->getTrackSet(instance)) merged->addTrackSet(std::make_unique<TrackSet>(instance));
    auto written = std::make_unique<TrackInterpolate>(track);
    written->replaceKeyframes(keys);
    merged->getTrackSet(instance)->addTrack(std::move(written));
}

bool TimelineMerge::merge(const std::string& text, const TrackContainer* base, const TrackContainer& theirs) {
    ours = std::make_unique<TrackContainer>();
    merged = std::make_unique<TrackContainer>();
    conflicts.clear();
    refused.clear();
    newInstances.clear();
    counts = Counts();
    result.clear();
    TimelineParser parser;
    if (!parser.parse(text, *ours)) {
        error = parser.getError();
        return false;
    }
    const Keys none;
    for (const auto& [instance, set] : theirs.getSets()) {
        for (int i = 0; i < set->getTrackCount(); ++i) {
            const TrackInterpolate& track = set->getTrackAt(i);
            const std::string& name = track.getName();
            const Keys* baseKeys = keysOf(base, instance, name);
            const Keys* oursKeys = keysOf(ours.get(), instance, name);
            Keys out;
            uint32_t row = 0;
            // A null base means no base at all, while a base that lacks the track passes none, an
            // empty start, so keys found only in theirs merge as additions.
            if (!mergeTrack(base ? (baseKeys ? baseKeys : &none) : nullptr, oursKeys ? *oursKeys : none,
                            track.getKeyframes(), out, row)) {
                refuse(instance, track, row, base != nullptr);
                continue;
            }
            count(oursKeys ? *oursKeys : none, out);
            take(instance, name, out);
        }
    }
    TimelineWriter writer;
    if (!writer.merge(text, *merged)) {
        error = writer.getError();
        return false;
    }
    result = writer.getText();
    return true;
}
