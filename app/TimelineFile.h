// TimelineFile: the development mode's hold on the timeline text, the file
// the build compiles into the packed tracks ("timeline.txt" in the script's
// tracks directory). It is read with the track compiler's parser and its
// keyframes go into the running demo's tracks (see TrackUpdate), so effects
// keep their tracks and are not initialised again. An edit that adds or
// removes instances or tracks says that it needs a restart; the restarted
// demo applies the text at start, so it needs no compiled tracks of its own.
#pragma once

#include "FileStamp.h"
#include "time/TrackStorage.h"

#include <string>

class TrackContainer;

class TimelineFile {
public:
    explicit TimelineFile(std::string path) : path(std::move(path)) {}

    // Applies the text as it stands; false (saying why) when it is absent,
    // and then poll and save do nothing, or when it cannot be applied, and
    // then the next change of the file is tried.
    bool start(TrackContainer& live, const TrackStorage::TargetLookup& lookup);
    // Applies the text again when the file changed since the last look.
    void poll(TrackContainer& live, const TrackStorage::TargetLookup& lookup);
    // Writes the live value tracks into the text, keeping its instances,
    // priorities, start/stop keyframes and targets; instances and tracks
    // that only the live tracks have keys for are added. False, leaving the
    // file as it was, when the text on disk does not parse or cannot be written.
    bool save(const TrackContainer& live);

    const std::string& getPath() const { return path; }

private:
    bool read(TrackContainer& into, FileStamp& readStamp);
    bool apply(TrackContainer& live, const TrackStorage::TargetLookup& lookup);

    std::string path;
    FileStamp stamp;
    // The instances and tracks of the text last applied.
    std::string layout;
    bool applied = false;
    bool watching = false;
};
