// TimelineFile: the development mode's hold on the timeline text, the file
// the build compiles into the packed tracks ("timeline.txt" in the script's
// tracks directory). It is read with the timeline parser and its keyframes go
// into the running demo's tracks (see TrackUpdate), so effects keep their
// tracks and are not initialised again. An edit that adds or removes
// instances or tracks says that it needs a restart; the restarted demo
// applies the text at start, so it needs no compiled tracks of its own.
//
// A value track whose keys differ from the text last read or saved was
// changed by the editor: a reload keeps its keys (the editor still shows
// them) until the next save writes them.
#pragma once

#include "dev/FileStamp.h"
#include "time/TimelineParser.h"
#include "time/TrackStorage.h"

#include <memory>
#include <string>
#include <vector>

class TrackContainer;

class TimelineFile {
public:
    explicit TimelineFile(std::string path);
    ~TimelineFile();

    // Applies the text as it stands; false (saying why) when it is absent,
    // and then poll and save do nothing, or when it cannot be applied, and
    // then the next change of the file is tried.
    bool start(TrackContainer& live, const TrackStorage::TargetLookup& lookup);
    // Applies the text again when the file changed since the last look.
    void poll(TrackContainer& live, const TrackStorage::TargetLookup& lookup);
    // Merges the editor's keys into the text: `theirs`, the keys the editor
    // holds, against `base`, the keys it started from, and the text on disk
    // (TimelineMerge), changing only the lines of keyframes that changed and
    // replacing the file whole (TimelineSave). A track changed both in the
    // editor and in the file is refused with one line and named in
    // `refused`; the merged tracks take the merged keys in `live`. Writes
    // nothing when nothing changed, and nothing (with one line saying what to
    // do) when the file on disk holds a change the demo has not taken. False,
    // leaving the file as it was, on any failure.
    bool save(TrackContainer& live, const TrackContainer& base, const TrackContainer& theirs,
              std::vector<std::string>& refused);

    const std::string& getPath() const { return path; }

private:
    bool read(std::string& text);
    void nameLeftovers() const;
    void takeMerged(const TrackContainer& merged, TrackContainer& live);
    bool apply(TrackContainer& live, const TrackStorage::TargetLookup& lookup);
    bool applyEdited(const TrackContainer& edited, TrackContainer& live, const TrackStorage::TargetLookup& lookup);
    void reportUndeclaredTracks(const TrackContainer& live) const;

    std::string path;
    FileStamp stamp;
    // The instances and tracks of the text last applied.
    std::string layout;
    // The tracks of the text last applied or saved.
    std::unique_ptr<TrackContainer> lastText;
    // Where the text last applied opens each value track.
    std::vector<TimelineParser::TrackLine> trackLines;
    bool applied = false;
    bool watching = false;
    // The live tracks hold the text as it is on disk at `stamp`.
    bool current = false;
};
