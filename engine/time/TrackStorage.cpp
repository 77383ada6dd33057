/*
 * Moves track containers between memory and disk in two layouts: one index.list with all blocks in
 * track.data, or one file per track. The two build functions differ in the BlockSource they hand
 * to build, which asks it for a buffer per track file name and gets null when there is none.
 * buildSet then passes each buffer to the matching reader. Bad data is reported and counted and
 * leaves tracks empty, so loading goes on. Both write functions share the block writers, whose
 * field order must stay the same as the readers'.
 */
#include "time/TrackStorage.h"

#include "core/Effect.h"
#include "core/Log.h"
#include "resources/FileBuffer.h"
#include "resources/ResourceAccess.h"
#include "time/TrackContainer.h"
#include "time/TrackInterpolate.h"
#include "time/TrackNameCheck.h"
#include "time/TrackSet.h"
#include "time/TrackStartStop.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

// Smallest sizes in the files: a start/stop keyframe is row and kind (a start
// adds its target name), a value keyframe row, interpolation and value.
constexpr uint32_t startStopHeaderBytes = 8;
// A start also stores at least the zero that ends its name, so this is a lower bound and
// readStartStopKeyframes checks again for each keyframe.
constexpr uint32_t startStopKeyframeBytes = 8;
// A value track stores no priority, so its header is the keyframe count alone.
constexpr uint32_t valueHeaderBytes = 4;
// This size is fixed, so one check of the count covers the whole block.
constexpr uint32_t valueKeyframeBytes = 12;

bool isLoaded(const std::unique_ptr<FileBuffer>& buffer) { return buffer && buffer->isLoaded(); }

// The zero ends the name for readCString. The offset goes out unsigned but readIndex reads it as
// signed, and seekBlock turns down a negative one.
void appendEntry(FileBuffer& index, const std::string& trackFile, uint32_t offset) {
    index.appendString(trackFile);
    index.appendByte(0);
    index.appendUInt(offset);
}

// The screen is written as an empty name; a named target keeps its name even
// when no object stands behind it, so tools round-trip it.
void appendStartStopBlock(FileBuffer& data, const TrackStartStop& track) {
    const std::vector<StartStopKeyframe>& keyframes = track.getKeyframes();
    data.appendInt(track.getPriority());
    data.appendInt(static_cast<int32_t>(keyframes.size()));
    for (const StartStopKeyframe& k : keyframes) {
        data.appendUInt(k.row);
        data.appendInt(k.kind);
        // A stop ends after its row and kind; writing a name here would shift everything the
        // reader takes after it.
        if (k.kind != StartKeyframe) continue;
        // An object that is itself named 'screen' still gets its name written, because its pointer
        // is set.
        if (k.targetFbo || k.target != "screen") data.appendString(k.target);
        data.appendByte(0);
    }
}

void appendValueBlock(FileBuffer& data, const TrackInterpolate& track) {
    const std::vector<InterpolateKeyframe>& keyframes = track.getKeyframes();
    data.appendInt(static_cast<int32_t>(keyframes.size()));
    for (const InterpolateKeyframe& k : keyframes) {
        data.appendUInt(k.row);
        data.appendUInt(k.interpolation);
        data.appendFloat(k.value);
    }
}

}  // namespace

TrackStorage::TrackStorage(std::string directory) : directory(std::move(directory)) {}

std::unique_ptr<TrackContainer> TrackStorage::buildContainer(const std::vector<std::string>& instanceNames,
                                                             const std::vector<Effect*>& instances) {
    std::unique_ptr<FileBuffer> index = loadFile(directory + "index.list");
    std::unique_ptr<FileBuffer> data = loadFile(directory + "track.data");
    std::map<std::string, int32_t> offsets;
    // When either file is missing, offsets stays empty, so the source finds no block and each
    // instance still gets a set with its declared tracks, without keyframes. If both are missing,
    // the message names index.list.
    if (!isLoaded(index) || !isLoaded(data)) {
        const std::string missing = directory + (isLoaded(index) ? "track.data" : "index.list");
        Log() << "Track data missing: cannot load '" << missing << "'. Every track is empty.";
    } else {
        std::vector<TrackIndexEntry> entries;
        // The result is not needed: entries read before a truncation stay in the list and their
        // tracks still load.
        readIndex(*index, entries);
        // A name listed twice: the later entry counts.
        for (const TrackIndexEntry& entry : entries) offsets[entry.name] = entry.offset;
        reportUndeclared(entries, instanceNames, instances);
    }
    // Every block comes from the one data buffer, and each call moves its position, so a block
    // must be read before the next one is asked for. buildSet keeps that order.
    const BlockSource source = [&](const std::string& trackFile) -> FileBuffer* {
        auto found = offsets.find(trackFile);
        if (found == offsets.end()) return nullptr;
        return seekBlock(*data, trackFile, found->second) ? data.get() : nullptr;
    };
    return build(source, instanceNames, instances);
}

// A value track's file is "<instance>.<track>.track"; instance names hold no '.'.
void TrackStorage::reportUndeclared(const std::vector<TrackIndexEntry>& entries,
                                    const std::vector<std::string>& instanceNames,
                                    const std::vector<Effect*>& instances) {
    const std::string suffix = ".track";
    std::set<std::string> reported;
    for (const TrackIndexEntry& entry : entries) {
        const size_t dot = entry.name.find('.');
        // For 'logo.alpha.track' the dot is at 4 and the size is 16, so the track name is the 16 -
        // 6 - 4 - 1 = 5 letters 'alpha'. 'logo.track' has 10 letters, fewer than 4 + 1 + 6, and is
        // skipped as a start/stop track.
        if (dot == std::string::npos || entry.name.size() < dot + 1 + suffix.size() ||
            entry.name.compare(entry.name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string track = entry.name.substr(dot + 1, entry.name.size() - suffix.size() - dot - 1);
        const auto instance = std::find(instanceNames.begin(), instanceNames.end(), entry.name.substr(0, dot));
        const size_t at = static_cast<size_t>(instance - instanceNames.begin());
        // With lists of equal length, an instance that is not in this run gets an index past the
        // end and is skipped. The insert comes last, so only entries that pass the other tests are
        // remembered, and a name listed twice is reported once.
        if (track.empty() || at >= instances.size() || !reported.insert(entry.name).second) continue;
        const std::string problem =
            TrackNameCheck::problem(instances[at]->reportName(), track, instances[at]->getDeclaredTracks());
        if (!problem.empty()) Log() << "Track data: " << problem;
    }
}

std::unique_ptr<TrackContainer> TrackStorage::buildContainerFromFiles(const std::vector<std::string>& instanceNames,
                                                                      const std::vector<Effect*>& instances) {
    std::unique_ptr<FileBuffer> current;
    const BlockSource source = [&](const std::string& trackFile) -> FileBuffer* {
        // Assigning the new file frees the previous one, so a block pointer holds only until the
        // next call.
        current = loadFile(directory + "/" + trackFile);
        return isLoaded(current) ? current.get() : nullptr;
    };
    return build(source, instanceNames, instances);
}

std::unique_ptr<TrackContainer> TrackStorage::build(const BlockSource& source,
                                                    const std::vector<std::string>& instanceNames,
                                                    const std::vector<Effect*>& instances) {
    auto container = std::make_unique<TrackContainer>();
    // Names and instances pair up by index; the surplus of the longer list is ignored.
    const size_t count = std::min(instanceNames.size(), instances.size());
    for (size_t i = 0; i < count; ++i) container->addTrackSet(buildSet(source, instanceNames[i], instances[i]));
    // This has to follow the last addTrackSet, because the drawing order is a snapshot of the sets
    // filed so far.
    container->orderByPriority();
    return container;
}

std::unique_ptr<TrackSet> TrackStorage::buildSet(const BlockSource& source, const std::string& instanceName,
                                                 Effect* instance) {
    auto set = std::make_unique<TrackSet>(instanceName);
    set->setEffect(instance);
    // Without a block the set keeps the empty start/stop track from its constructor, with priority
    // -1.
    if (FileBuffer* block = source(instanceName + ".track")) {
        set->setStartStop(readStartStopTrack(*block, instanceName));
    } else if (verbose) {
        Log() << "Track '" << instanceName << "' do not exit. Creating dummy.";
    }
    // The declared names drive the loop, so each of them gets a track, if only an empty one, and
    // the source is not asked for undeclared ones.
    for (const std::string& trackName : instance->getDeclaredTracks()) {
        const std::string trackFile = instanceName + "." + trackName + ".track";
        FileBuffer* block = source(trackFile);
        if (!block && verbose) Log() << "-> '" << trackFile << "' do not exit. Creating dummy.";
        set->addTrack(block ? readInterpolateTrack(*block, instanceName, trackName)
                            : std::make_unique<TrackInterpolate>(trackName));
    }
    // The set lives on the heap, so this pointer survives the move into the container. If the name
    // is already filed there, addTrackSet points the effect to the older set instead.
    instance->setTrackSet(set.get());
    return set;
}

std::unique_ptr<TrackStartStop> TrackStorage::readStartStopTrack(FileBuffer& buffer, const std::string& instanceName) {
    const std::string trackFile = instanceName + ".track";
    if (buffer.remaining() < startStopHeaderBytes) {
        report(trackFile, "is truncated; the track is empty");
        return std::make_unique<TrackStartStop>(-1);
    }
    const int32_t priority = buffer.readInt();
    Log() << "Loading '" << trackFile << "' (" << priority << ")";
    auto track = std::make_unique<TrackStartStop>(priority);
    const int32_t count = buffer.readInt();
    // A track without keyframes keeps the priority from the file, unlike the damaged ones, which
    // fall back to -1. Negative counts must leave here, before the cast below would turn them into
    // huge ones.
    if (count <= 0) return track;
    // Dividing the bytes left avoids the overflow that count * 8 could have. With 20 bytes left at
    // most 2 keyframes fit, so a count of 3 is refused.
    if (static_cast<uint32_t>(count) > buffer.remaining() / startStopKeyframeBytes) {
        report(trackFile,
               "counts " + std::to_string(count) + " keyframes, more than the data holds; the track is empty");
        return std::make_unique<TrackStartStop>(-1);
    }
    // Keyframes read before the data ran out are dropped with the track, so no half-read interval
    // is drawn.
    if (!readStartStopKeyframes(buffer, count, *track)) {
        report(trackFile, "is truncated; the track is empty");
        return std::make_unique<TrackStartStop>(-1);
    }
    return track;
}

bool TrackStorage::readStartStopKeyframes(FileBuffer& buffer, int32_t count, TrackStartStop& track) {
    for (int32_t i = 0; i < count; ++i) {
        // Names use up bytes the count check did not include. Two keyframes pass it with 16 bytes
        // left, but a first start with the target 'fbo' takes 8 + 4 of them, and the 4 that remain
        // are too few for the second.
        if (buffer.remaining() < startStopKeyframeBytes) return false;
        StartStopKeyframe keyframe;
        keyframe.row = static_cast<uint32_t>(buffer.readInt());
        keyframe.kind = buffer.readInt();
        if (keyframe.kind == StartKeyframe && !readTarget(buffer, keyframe)) return false;
        // The file's rows need not be sorted: addKeyframe puts each in its place, and a repeated
        // row replaces the earlier keyframe.
        track.addKeyframe(keyframe);
        if (verbose)
            Log() << "keyframe " << keyframe.row << " : " << keyframe.kind << ", " << keyframe.target;
    }
    return true;
}

// An empty name means the screen. Any other name is kept when the lookup
// finds its framebuffer object (or when there is no lookup) and otherwise
// falls back to the screen. False when the data ends inside the name.
bool TrackStorage::readTarget(FileBuffer& buffer, StartStopKeyframe& keyframe) const {
    const uint32_t start = buffer.getPosition();
    const std::string name = buffer.readCString();
    // The reader only yields an empty text when the terminating zero is missing.
    if (name.empty()) return false;
    if (verbose) Log() << "Raw string = '" << name << "'";
    // A single byte consumed is the terminating zero alone, so the keyframe keeps the target it
    // was constructed with.
    if (buffer.getPosition() - start == 1) return true;
    if (!targetLookup) {
        keyframe.target = name;
    } else if (FrameBufferObject* object = targetLookup(name)) {
        keyframe.target = name;
        keyframe.targetFbo = object;
    }
    return true;
}

std::unique_ptr<TrackInterpolate> TrackStorage::readInterpolateTrack(FileBuffer& buffer,
                                                                     const std::string& instanceName,
                                                                     const std::string& trackName) {
    const std::string trackFile = instanceName + "." + trackName + ".track";
    Log() << "Loading '" << instanceName << "." << trackName << "'";
    auto track = std::make_unique<TrackInterpolate>(trackName);
    if (buffer.remaining() < valueHeaderBytes) {
        report(trackFile, "is truncated; the track is empty");
        return track;
    }
    const int32_t count = buffer.readInt();
    if (count <= 0) return track;
    // Once the count fits, the loop can read without further checks: 40 bytes left hold 3
    // keyframes of 12, so a count of 4 is refused.
    if (static_cast<uint32_t>(count) > buffer.remaining() / valueKeyframeBytes) {
        report(trackFile,
               "counts " + std::to_string(count) + " keyframes, more than the data holds; the track is empty");
        return track;
    }
    for (int32_t i = 0; i < count; ++i) {
        InterpolateKeyframe keyframe;
        keyframe.row = static_cast<uint32_t>(buffer.readInt());
        // The kind is stored as read; TrackInterpolate blends one it does not know linearly.
        keyframe.interpolation = static_cast<uint32_t>(buffer.readInt());
        keyframe.value = buffer.readFloat();
        track->addKeyframe(keyframe);
        if (verbose) {
            Log() << "keyframe " << keyframe.row << " : " << keyframe.interpolation << ", " << keyframe.value;
        }
    }
    return track;
}

bool TrackStorage::readIndex(FileBuffer& index, std::vector<TrackIndexEntry>& entries) {
    entries.clear();
    index.setPosition(0);
    if (index.remaining() < 4) {
        report(index.getName(), "is truncated: it has no entry count");
        return false;
    }
    const int32_t count = index.readInt();
    // Names vary in length, so the count cannot be checked up front; one that is too large ends at
    // the truncation test below. A count of zero or less reads nothing and succeeds.
    for (int32_t i = 0; i < count; ++i) {
        TrackIndexEntry entry;
        entry.name = index.readCString();
        // An entry is complete only with the 4 bytes of its offset. The entries before it stay in
        // the list.
        if (entry.name.empty() || index.remaining() < 4) {
            report(index.getName(), "is truncated after " + std::to_string(i) + " of " + std::to_string(count) +
                                        " entries; the rest of its tracks are empty");
            return false;
        }
        entry.offset = index.readInt();
        entries.push_back(entry);
    }
    return true;
}

bool TrackStorage::seekBlock(FileBuffer& data, const std::string& trackFile, int32_t offset) {
    // The sign is tested before the cast, and an offset equal to the size is refused because no
    // byte lies there. Whether the block itself fits is left to its reader, which compares its
    // count with the bytes remaining.
    if (offset < 0 || static_cast<uint32_t>(offset) >= data.getSize()) {
        report(trackFile, "starts at offset " + std::to_string(offset) + ", outside the " +
                              std::to_string(data.getSize()) + " bytes of track.data; the track is empty");
        return false;
    }
    data.setPosition(static_cast<uint32_t>(offset));
    return true;
}

bool TrackStorage::writeIndex(const TrackContainer& container) {
    FileBuffer index(directory + "/index.list", FileBuffer::Write);
    FileBuffer data(directory + "/track.data", FileBuffer::Write);
    // The count must equal the number of appendEntry calls below: one for each set and one for
    // each of its value tracks.
    index.appendInt(container.getSize());
    for (const auto& [name, set] : container.getSets()) {
        // Taken before the block is appended, the size is the block's offset. After a first
        // start/stop track without keyframes, which takes 8 bytes, the next block starts at 8.
        appendEntry(index, name + ".track", data.getSize());
        appendStartStopBlock(data, set->getStartStop());
        for (int i = 0; i < set->getTrackCount(); ++i) {
            const TrackInterpolate& track = set->getTrackAt(i);
            appendEntry(index, name + "." + track.getName() + ".track", data.getSize());
            appendValueBlock(data, track);
        }
    }
    // The index is saved first; if that fails, track.data is not saved.
    return save(index) && save(data);
}

bool TrackStorage::writeFiles(const TrackContainer& container) {
    for (const auto& [name, set] : container.getSets()) {
        FileBuffer startStop(directory + "/" + name + ".track", FileBuffer::Write);
        appendStartStopBlock(startStop, set->getStartStop());
        // The first failure ends the run, and files saved before it stay on disk.
        if (!save(startStop)) return false;
        for (int i = 0; i < set->getTrackCount(); ++i) {
            const TrackInterpolate& track = set->getTrackAt(i);
            FileBuffer values(directory + "/" + name + "." + track.getName() + ".track", FileBuffer::Write);
            appendValueBlock(values, track);
            if (!save(values)) return false;
        }
    }
    return true;
}

void TrackStorage::report(const std::string& what, const std::string& problem) {
    // Reporting only logs and counts; the caller decides what becomes of the track.
    Log() << "Bad track data: '" << what << "' " << problem;
    ++reportCount;
}

bool TrackStorage::save(FileBuffer& file) {
    // A buffer that did not open is treated like a failed save, and error then names the file that
    // failed last.
    if (file.isLoaded() && file.save()) return true;
    error = "Cannot write track file '" + file.getName() + "'";
    return false;
}
