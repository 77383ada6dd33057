/*
 * Holds the text and stamp that read fetched, merges the editor's keys into that text on save and
 * hands a changed result to TimelineSave for writing; save refreshes neither, so call read again
 * before another save.
 */
#include "time/TimelineMergeSave.h"

#include "time/TrackContainer.h"

TimelineMergeSave::TimelineMergeSave() = default;

TimelineMergeSave::~TimelineMergeSave() = default;

// Moves the pointer out, so a second call gives null until another save is written.
std::unique_ptr<TrackContainer> TimelineMergeSave::takeSaved() { return std::move(saved); }

bool TimelineMergeSave::read(const std::string& timelinePath) {
    path = timelinePath;
    return TimelineSave::read(path, text, stamp, error);
}

TimelineMergeSave::Result TimelineMergeSave::save(const TrackContainer* base, const TrackContainer& theirs,
                                                  const TimelineSave::Stamp* expected) {
    if (!merge.merge(text, base, theirs)) {
        error = merge.getError();
        return Result::NotMerged;
    }
    if (merge.getText() == text) return Result::Unchanged;
    if (!file.write(path, merge.getText(), expected ? expected : &stamp)) {
        error = file.getError();
        return Result::NotWritten;
    }
    saved = file.takeParsed();
    return Result::Written;
}
