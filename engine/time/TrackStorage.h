// TrackStorage: reads and writes a production's track directory.
//
// The demo reads the packed layout: "index.list" (count, then entries of a
// zero-terminated track file name and an int32 offset) and "track.data" (the
// blocks the offsets point at). Track file names are instance + ".track" for
// a start/stop track and instance + "." + track + ".track" for a value track.
// The storage also reads and writes one file per track, and writes the packed
// layout. Everything is 32-bit little-endian.
//
// Reading never fails: a missing track is an empty one, and so is a track
// whose block is truncated, counts more keyframes than the data holds or lies
// outside "track.data"; each such block is reported on standard output.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Effect;
class FileBuffer;
class FrameBufferObject;
class TrackContainer;
class TrackInterpolate;
class TrackSet;
class TrackStartStop;
struct StartStopKeyframe;

struct TrackIndexEntry {
    std::string name;
    int32_t offset = 0;
};

class TrackStorage {
public:
    // Finds the framebuffer object a start keyframe names; none when there is
    // no such object.
    using TargetLookup = std::function<FrameBufferObject*(const std::string& name)>;

    explicit TrackStorage(std::string directory);

    // With a lookup, a start keyframe keeps its target only when the lookup
    // finds the object and otherwise draws to "screen". Without one (tools),
    // targets are kept as written, with no object.
    void setTargetLookup(TargetLookup lookup) { targetLookup = std::move(lookup); }
    void setVerbose(bool flag) { verbose = flag; }

    // The packed reader: the directory text and the file names are joined
    // directly, so the directory ends with "/". One set per instance, the two
    // lists in the same order; sets each instance's track set and orders the
    // container by priority. The row rate is left for the caller to set.
    // A value track the index holds for an instance whose class does not
    // declare it is never read: it is reported, naming instance and track.
    std::unique_ptr<TrackContainer> buildContainer(const std::vector<std::string>& instanceNames,
                                                   const std::vector<Effect*>& instances);
    // The same from one file per track, directory + "/" + track file name.
    std::unique_ptr<TrackContainer> buildContainerFromFiles(const std::vector<std::string>& instanceNames,
                                                            const std::vector<Effect*>& instances);

    // Block readers at the buffer's read position.
    std::unique_ptr<TrackStartStop> readStartStopTrack(FileBuffer& buffer, const std::string& instanceName);
    std::unique_ptr<TrackInterpolate> readInterpolateTrack(FileBuffer& buffer, const std::string& instanceName,
                                                           const std::string& trackName);

    // The entries of an index in file order; false (and reported) when the
    // index is truncated, in which case entries holds the complete ones.
    bool readIndex(FileBuffer& index, std::vector<TrackIndexEntry>& entries);
    // Moves the data buffer to a block; false (and reported) for an offset
    // outside the data.
    bool seekBlock(FileBuffer& data, const std::string& trackFile, int32_t offset);
    // How many bad blocks and index problems the readers have reported.
    int getReportCount() const { return reportCount; }

    // The writers put "/" between the directory and the file names. False,
    // with getError() set, when a file cannot be written.
    bool writeIndex(const TrackContainer& container);
    bool writeFiles(const TrackContainer& container);
    const std::string& getError() const { return error; }

private:
    // Finds the block of a track file: a buffer at its start, or none for a
    // track that is absent or whose block cannot be used.
    using BlockSource = std::function<FileBuffer*(const std::string& trackFile)>;

    std::unique_ptr<TrackContainer> build(const BlockSource& source, const std::vector<std::string>& instanceNames,
                                          const std::vector<Effect*>& instances);
    std::unique_ptr<TrackSet> buildSet(const BlockSource& source, const std::string& instanceName, Effect* instance);
    bool readStartStopKeyframes(FileBuffer& buffer, int32_t count, TrackStartStop& track);
    bool readTarget(FileBuffer& buffer, StartStopKeyframe& keyframe) const;
    bool save(FileBuffer& file);
    void report(const std::string& what, const std::string& problem);
    static void reportUndeclared(const std::vector<TrackIndexEntry>& entries,
                                 const std::vector<std::string>& instanceNames, const std::vector<Effect*>& instances);

    std::string directory;
    TargetLookup targetLookup;
    bool verbose = false;
    std::string error;
    int reportCount = 0;
};
