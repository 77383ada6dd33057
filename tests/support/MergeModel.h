// MergeModel: random cases for the editor's three-way merge (TimelineMerge)
// and a small model of its rules to check it against: random timelines
// written by hand (comments, blank lines, any order, any indentation), the
// keys the editor started from, hand edits on disk and editor edits, with new
// tracks and new instances on either side in every order. The unit test draws
// the choices from a seeded generator, the fuzz target from its input.
#pragma once

#include "time/TimelineMerge.h"
#include "time/TimelineParser.h"
#include "time/TimelineText.h"
#include "time/TrackContainer.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace merge_model {

// interpolation, value
using Key = std::pair<uint32_t, float>;
using Keys = std::map<uint32_t, Key>;
using TrackId = std::pair<std::string, std::string>;
using Tracks = std::map<TrackId, Keys>;
// A number in [0, n).
using Pick = std::function<uint32_t(uint32_t)>;

// Carries one generated merge from randomCase to check. randomCase draws base, ours and theirs
// track by track, then writeText turns ours into text and notes in lineKeys which line holds which
// key. check hands text, base and theirs to TimelineMerge, works out the expected result per track
// with modelMerge, and compares keys, conflicts, counts, new instances and surviving lines. The
// two sides must agree: text has to say exactly what ours holds, and lineKeys needs one entry per
// line of text.
struct Case {
    bool hasBase = true;
    Tracks base;
    // Kept apart from ours because an instance can stand in the text without a single track; check
    // needs this to tell a new instance from an empty one.
    std::set<std::string> textInstances;
    Tracks ours;  // every track the text has, keyed or not
    Tracks theirs;
    std::string text;
    // The key each line of the text holds, if any.
    std::vector<std::optional<std::pair<TrackId, uint32_t>>> lineKeys;
};

inline const std::vector<std::string>& instanceNames() {
    static const std::vector<std::string> names = {"a", "b", "c", "d"};
    return names;
}
inline const std::vector<std::string>& trackNames() {
    static const std::vector<std::string> names = {"x", "y", "z"};
    return names;
}

// Both pools are small, so two sides editing the same row sometimes land on the same key, which
// exercises the "changed alike" rule. The values are exact as floats, which matters because keys
// are compared with ==.
inline Key randomKey(const Pick& pick) {
    static const float values[] = {0.0f, 0.5f, 1.0f, -2.25f, 3.0f};
    return {pick(5), values[pick(5)]};
}

inline Keys randomKeys(const Pick& pick) {
    Keys keys;
    // Up to four draws over rows 0 to 11; a repeated row overwrites the earlier key, so draws of
    // 3, 7, 3 leave two keys.
    for (uint32_t n = pick(5); n > 0; --n) keys[pick(12)] = randomKey(pick);
    return keys;
}

// Some keys deleted, changed or added, as a hand or the editor edits.
inline Keys edited(const Keys& keys, const Pick& pick) {
    Keys out;
    for (const auto& [row, key] : keys) {
        switch (pick(10)) {
        case 0: break;
        // The new value may equal the old one, in which case the key counts as unchanged.
        case 1: out[row] = {key.first, randomKey(pick).second}; break;
        case 2: out[row] = {pick(5), key.second}; break;
        default: out[row] = key;
        }
    }
    // The row may be taken already, so this can also replace a key or bring back one just deleted.
    if (pick(3) == 0) out[pick(12)] = randomKey(pick);
    return out;
}

// Each level draws its own blanks, so a key line may end up less indented than its track line:
// indentation in these texts says nothing about nesting.
inline std::string indent(const Pick& pick, int level) {
    static const char* const blanks[] = {"", " ", "  ", "\t", "    "};
    std::string out;
    for (int i = 0; i < level; ++i) out += blanks[pick(5)];
    return out;
}

inline std::vector<std::string> shuffled(std::vector<std::string> items, const Pick& pick) {
    // Swaps each place, from the last down, with a random one at or before it; lists of zero or
    // one item draw nothing.
    for (size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[pick(static_cast<uint32_t>(i))]);
    return items;
}

// The text of `ours` as someone wrote it by hand.
inline void writeText(Case& c, const Pick& pick) {
    // The only way text grows, so that entry i of lineKeys belongs to line i. The text passed in
    // must not contain a newline, or the two would drift apart and check would excuse the wrong
    // lines.
    auto line = [&](const std::string& text, std::optional<std::pair<TrackId, uint32_t>> key = std::nullopt) {
        c.text += text + "\n";
        c.lineKeys.push_back(key);
    };
    std::vector<std::string> order(c.textInstances.begin(), c.textInstances.end());
    for (const std::string& instance : shuffled(order, pick)) {
        if (pick(3) == 0) line("# " + instance + ", by hand");
        line(indent(pick, 1) + "instance " + instance + " priority " + std::to_string(pick(9)) +
             (pick(4) == 0 ? "  # note" : ""));
        if (pick(2) == 0) {
            line(indent(pick, 1) + "start 0 screen");
            line(indent(pick, 1) + "stop 30");
        }
        std::vector<std::string> tracks;
        for (const auto& [id, keys] : c.ours)
            if (id.first == instance) tracks.push_back(id.second);
        for (const std::string& track : shuffled(tracks, pick)) {
            const TrackId id{instance, track};
            line(indent(pick, 1) + "track " + track);
            std::vector<std::string> rows;
            // Rows travel as strings because shuffled takes strings, and are turned back into
            // numbers below.
            for (const auto& [row, key] : c.ours[id]) rows.push_back(std::to_string(row));
            for (const std::string& row : shuffled(rows, pick)) {
                const Key& key = c.ours[id][static_cast<uint32_t>(std::stoul(row))];
                line(indent(pick, 2) + row + " " + timeline_text::interpolationWord(key.first) + " " +
                         timeline_text::valueWord(key.second) + (pick(4) == 0 ? "   # kept" : ""),
                     std::make_pair(id, static_cast<uint32_t>(std::stoul(row))));
                if (pick(6) == 0) line(indent(pick, 2) + "# between keys");
            }
        }
        if (pick(2) == 0) line("");
    }
    if (pick(4) == 0) line("# the end");
}

inline Case randomCase(const Pick& pick) {
    Case c;
    c.hasBase = pick(5) != 0;
    for (const std::string& instance : instanceNames()) {
        const bool inText = pick(4) != 0;
        if (inText) c.textInstances.insert(instance);
        for (const std::string& track : trackNames()) {
            const TrackId id{instance, track};
            const bool exported = inText && pick(2) == 0;
            // The common starting point of both sides. It is used even when the case has no base,
            // so the sides still share many keys and the merge has to tell equal rows from
            // differing ones without help.
            const Keys start = exported ? randomKeys(pick) : Keys();
            if (exported && c.hasBase) c.base[id] = start;
            // An exported track missing here was deleted from the text by hand; one that was not
            // exported but appears was added by hand.
            if (inText && (exported ? pick(5) != 0 : pick(4) == 0)) c.ours[id] = exported ? edited(start, pick) : randomKeys(pick);
            // Drawn independently of ours, so a track may be gone or new on either side or on
            // both. Instances outside the text can only get tracks here.
            if (exported ? pick(6) != 0 : pick(4) == 0) c.theirs[id] = exported ? edited(start, pick) : randomKeys(pick);
        }
    }
    writeText(c, pick);
    return c;
}

inline std::unique_ptr<TrackContainer> containerOf(const Tracks& tracks) {
    auto container = std::make_unique<TrackContainer>();
    for (const auto& [id, keys] : tracks) {
        if (!container->getTrackSet(id.first)) container->addTrackSet(std::make_unique<TrackSet>(id.first));
        auto track = std::make_unique<TrackInterpolate>(id.second);
        // The keyframe takes row, value, interpolation, while Key stores interpolation before
        // value.
        for (const auto& [row, key] : keys) track->addKeyframe({row, key.second, key.first});
        container->getTrackSet(id.first)->addTrack(std::move(track));
    }
    return container;
}

// A missing track reads as one without keys, so deleting a track and deleting all its keys are the
// same to the model.
inline Keys keysOf(const Tracks& tracks, const TrackId& id) {
    const auto found = tracks.find(id);
    return found == tracks.end() ? Keys() : found->second;
}

// The rules, row by row: one side changed takes that side; both changed
// alike is no conflict; both changed differently refuses the track (the
// first such row is named). Without a base every difference is a conflict.
inline bool modelMerge(const std::optional<Keys>& base, const Keys& ours, const Keys& theirs, Keys& out,
                       uint32_t& conflict) {
    // A sorted union of the rows of all sides: a row deleted on one side is still visited, and the
    // conflict named is the lowest such row.
    std::set<uint32_t> rows;
    for (const Keys* side : {&ours, &theirs}) {
        for (const auto& [row, key] : *side) rows.insert(row);
    }
    if (base) {
        for (const auto& [row, key] : *base) rows.insert(row);
    }
    out.clear();
    for (uint32_t row : rows) {
        const auto at = [row](const Keys* keys) -> const Key* {
            if (!keys) return nullptr;
            const auto found = keys->find(row);
            return found == keys->end() ? nullptr : &found->second;
        };
        // Two absent keys are the same; an absent and a present one differ, which makes deletion a
        // change like any other.
        const auto same = [](const Key* a, const Key* b) { return a == b || (a && b && *a == *b); };
        const Key* o = at(&ours);
        const Key* t = at(&theirs);
        // Ours stands unless only theirs changed. With base 1.0 at row 4, ours 1.0 and theirs 3.0,
        // theirs is taken; with ours 0.5 instead, row 4 is a conflict. If ours still matches the
        // base and theirs deleted the key, taken becomes null and the row is left out.
        const Key* taken = o;
        if (!same(o, t)) {
            const Key* b = at(base ? &*base : nullptr);
            if (!base || (!same(b, o) && !same(b, t))) {
                conflict = row;
                // Drops the rows merged so far, since a track is refused as a whole.
                out = ours;
                return false;
            }
            if (same(b, o)) taken = t;
        }
        if (taken) out[row] = *taken;
    }
    return true;
}

inline Tracks tracksOf(const TrackContainer& container) {
    Tracks tracks;
    for (const auto& [instance, set] : container.getSets()) {
        for (int i = 0; i < set->getTrackCount(); ++i) {
            // Creates the entry even for a track without keys.
            Keys& keys = tracks[{instance, set->getTrackAt(i).getName()}];
            for (const InterpolateKeyframe& k : set->getTrackAt(i).getKeyframes()) keys[k.row] = {k.interpolation, k.value};
        }
    }
    return tracks;
}

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Empty when TimelineMerge does what the model says; otherwise what differs.
inline std::string check(const Case& c) {
    const auto base = containerOf(c.base);
    const auto theirs = containerOf(c.theirs);
    TimelineMerge merge;
    if (!merge.merge(c.text, c.hasBase ? base.get() : nullptr, *theirs)) return "merge failed: " + merge.getError();

    Tracks expected;
    // Starting from ours covers tracks that theirs lacks and tracks that are refused: both keep
    // the text's keys.
    for (const auto& [id, keys] : c.ours) expected[id] = keys;
    std::vector<std::string> conflicts;
    TimelineMerge::Counts counts;
    std::vector<std::string> newInstances;
    for (const auto& [id, keys] : c.theirs) {
        const Keys ours = keysOf(c.ours, id);
        Keys out;
        uint32_t row = 0;
        // A base that lacks this track gives empty keys, not nullopt. Rows added on one side then
        // merge freely, whereas without a base they would be conflicts.
        const std::optional<Keys> start = c.hasBase ? std::optional<Keys>(keysOf(c.base, id)) : std::nullopt;
        if (!modelMerge(start, ours, keys, out, row)) {
            conflicts.push_back("'" + id.first + ":" + id.second + "' refused at row " + std::to_string(row));
            continue;
        }
        for (const auto& [r, key] : out) {
            // Counts are measured against the text, not the base: ours with rows 1 and 4 merged
            // into a different key at 1 and a new one at 7 gives one changed, one added, one
            // removed.
            const auto was = ours.find(r);
            if (was == ours.end()) ++counts.added;
            else if (was->second != key) ++counts.changed;
        }
        for (const auto& [r, key] : ours) counts.removed += out.count(r) ? 0 : 1;
        expected[id] = out;
        // A new instance counts only if it brings keys, and once however many tracks it has. The
        // names follow the sorted order of theirs, and the comparison below depends on that order.
        if (!c.textInstances.count(id.first) && !out.empty() &&
            std::find(newInstances.begin(), newInstances.end(), id.first) == newInstances.end()) {
            newInstances.push_back(id.first);
        }
    }

    TrackContainer written;
    TimelineParser parser;
    if (!parser.parse(merge.getText(), written)) return "the merged text does not parse: " + parser.getError();
    Tracks got = tracksOf(written);
    for (const auto& [id, keys] : expected) {
        if (keysOf(got, id) != keys) return "track " + id.first + ":" + id.second + " holds other keys than the model's";
    }
    for (const auto& [id, keys] : got) {
        // Extra tracks without keys are tolerated, just as a missing track above passes for an
        // empty one.
        if (!keys.empty() && !expected.count(id)) return "track " + id.first + ":" + id.second + " appeared";
    }
    if (merge.getConflicts().size() != conflicts.size()) return "another number of conflicts than the model's";
    for (size_t i = 0; i < conflicts.size(); ++i) {
        // Only the start of the message is compared. The added colon keeps "row 1" from matching
        // "row 11".
        if (merge.getConflicts()[i].rfind(conflicts[i] + ":", 0) != 0) return "conflict '" + merge.getConflicts()[i] + "', the model says " + conflicts[i];
    }
    const TimelineMerge::Counts& reported = merge.getCounts();
    if (reported.changed != counts.changed || reported.added != counts.added || reported.removed != counts.removed)
        return "the counts of changed, added and removed keys are not the model's";
    if (merge.getNewInstances() != newInstances) return "the new instances are not the model's";

    // Every line but those of keys that changed or went stays, in its order.
    const std::vector<std::string> before = linesOf(c.text);
    const std::vector<std::string> after = linesOf(merge.getText());
    // Walks both texts once, looking for each kept line after the previous match. Inserted lines
    // are skipped over, so they are allowed anywhere.
    size_t next = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        if (c.lineKeys[i]) {
            const auto& [id, row] = *c.lineKeys[i];
            const Keys& now = expected[id];
            const auto found = now.find(row);
            // The merge may rewrite or drop this line, because its key is no longer what the text
            // held.
            if (found == now.end() || found->second != c.ours.at(id).at(row)) continue;
        }
        while (next < after.size() && after[next] != before[i]) ++next;
        if (next == after.size()) return "line " + std::to_string(i + 1) + " '" + before[i] + "' is lost or moved";
        // A matched line is used up, so two equal lines, such as blank ones, need two matches.
        ++next;
    }
    return "";
}

}  // namespace merge_model
