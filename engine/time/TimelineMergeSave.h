// TimelineMergeSave: how an editor's keys reach a timeline file, the same for
// the development mode's save and `trackc editor-import`: read the file,
// merge the keys into its text (TimelineMerge), and when that changes the
// text, replace the file whole (TimelineSave), unless it changed on disk
// since it was read. Each caller words the outcome its own way.
#pragma once

#include "time/TimelineMerge.h"
#include "time/TimelineSave.h"

#include <memory>
#include <string>

class TrackContainer;

class TimelineMergeSave {
public:
    enum class Result {
        NotRead,     // the file does not read (getError())
        NotMerged,   // the text or a name stops the merge (getError())
        NotWritten,  // the file is as it was (getError())
        Unchanged,   // the text already holds every key: nothing written
        Written
    };

    TimelineMergeSave();
    ~TimelineMergeSave();

    // Reads the file as it is now; false with getError() saying why.
    bool read(const std::string& path);
    // The text read and its stamp.
    const std::string& getText() const { return text; }
    const TimelineSave::Stamp& getStamp() const { return stamp; }

    // Merges `theirs` against `base` (TimelineMerge::merge) into the text
    // read and writes the result when it differs, provided the file's stamp
    // is still `expected` (by default the one read).
    Result save(const TrackContainer* base, const TrackContainer& theirs, const TimelineSave::Stamp* expected = nullptr);

    // What the merge did: its conflicts, refused tracks, counts and the keys
    // the merged tracks now hold.
    const TimelineMerge& getMerge() const { return merge; }
    // After Written: the text written, parsed; its stamp; what went wrong
    // after the rename (the text is saved all the same).
    std::unique_ptr<TrackContainer> takeSaved();
    const TimelineSave::Stamp& getWritten() const { return file.getWritten(); }
    const std::string& getWarning() const { return file.getWarning(); }
    const std::string& getError() const { return error; }

private:
    std::string path;
    std::string text;
    TimelineSave::Stamp stamp;
    TimelineMerge merge;
    TimelineSave file;
    std::unique_ptr<TrackContainer> saved;
    std::string error;
};
