/*
 * Rebuilds a track container from a packed directory, led by the index: each entry's name says
 * which instance and track it belongs to, and its offset where the block lies in the data. Names
 * are checked before their blocks are read, start targets once everything is in. A failure can
 * come midway, leaving the tracks read so far in the container, so its content counts only when
 * read() returns true.
 */
#include "PackedTrackReader.h"

#include "resources/FileBuffer.h"
#include "resources/ResourceAccess.h"
#include "time/TrackContainer.h"
#include "time/TrackStorage.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

const std::string trackSuffix = ".track";

// A word of the timeline text: not empty, no blanks, no comment sign.
bool isWord(const std::string& text) {
    // The lambda takes unsigned char because std::isspace is undefined for negative values, which
    // bytes above 127 can be as plain char.
    return !text.empty() &&
           std::none_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) || c == '#'; });
}

// Finds or creates the set, since an instance's start/stop track and its value tracks are separate
// entries and any of them may come first.
TrackSet& setNamed(TrackContainer& container, const std::string& instance) {
    if (!container.getTrackSet(instance)) container.addTrackSet(std::make_unique<TrackSet>(instance));
    return *container.getTrackSet(instance);
}

}  // namespace

bool PackedTrackReader::read(const std::string& directory, TrackContainer& container) {
    const std::unique_ptr<FileBuffer> index = loadFile(directory + "/index.list", Files);
    const std::unique_ptr<FileBuffer> data = loadFile(directory + "/track.data", Files);
    if (!index->isLoaded()) return fail("cannot read '" + index->getName() + "'");
    if (!data->isLoaded()) return fail("cannot read '" + data->getName() + "'");
    TrackStorage storage(directory);
    std::vector<TrackIndexEntry> entries;
    if (!storage.readIndex(*index, entries)) return fail("'" + index->getName() + "' is truncated");
    for (const TrackIndexEntry& entry : entries) {
        const std::string& name = entry.name;
        // The size test refuses a bare ".track", which would leave an empty stem.
        if (name.size() <= trackSuffix.size() || !name.ends_with(trackSuffix) || !isWord(name)) {
            return fail("index entry '" + name + "' is not a track file name");
        }
        const std::string stem = name.substr(0, name.size() - trackSuffix.size());
        const size_t dot = stem.find('.');
        // Without a dot, substr() takes the whole stem as the instance. With several, the rest
        // belongs to the track: "intro.a.b.track" is track "a.b" of "intro".
        const std::string instance = stem.substr(0, dot);
        if (!storage.seekBlock(*data, name, entry.offset)) return fail("'" + name + "' lies outside the data");
        TrackSet& set = setNamed(container, instance);
        if (dot == std::string::npos) {
            set.setStartStop(storage.readStartStopTrack(*data, instance));
        } else {
            set.addTrack(storage.readInterpolateTrack(*data, instance, stem.substr(dot + 1)));
        }
    }
    // Checked after the loop rather than per block, so one run can report several bad blocks.
    if (storage.getReportCount() > 0) return fail("the track data holds bad blocks (see above)");
    for (const auto& [name, set] : container.getSets()) {
        for (const StartStopKeyframe& k : set->getStartStop().getKeyframes()) {
            // Targets are checked only on start keyframes; an empty one is refused too.
            if (k.kind == StartKeyframe && !isWord(k.target)) {
                return fail("target '" + k.target + "' of '" + name + "' cannot be written as timeline text");
            }
        }
    }
    return true;
}

bool PackedTrackReader::fail(const std::string& message) {
    error = message;
    return false;
}
