// RecoveryFile: the keys the editor set that no save wrote, kept when the
// demo ends so that they outlive it. The file is an editor document beside
// the timeline text ("timeline-recovery.rocket" beside "timeline.txt"), which
// `trackc editor-import` takes into the timeline as it takes a document saved
// from the editor. It goes beside the real file when the timeline is a link
// (the development tree of links is laid out again at every start).
//
// The file appears whole or not at all: it is written to a temporary file in
// the same folder, synced, and renamed to its name. An earlier recovery file
// is never replaced; a later one takes the next number
// ("timeline-recovery-2.rocket"). Beside it, "<file>.base" holds the keys the
// editor started from (when it linked or last saved), the base that
// editor-import merges the recovered keys against, as a save would have: a
// hand edit made to the timeline since is kept and not reverted, and keys the
// editor held from an older document and did not change are not taken.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class TrackContainer;

class RecoveryFile {
public:
    explicit RecoveryFile(const std::string& timelinePath);

    // Writes the named value tracks ("instance:track") of theirs (the keys
    // the editor holds) with all their keys, for an editor that shows `rows`
    // rows, and the base beside it (the keys it started from); false with
    // getError().
    bool write(const TrackContainer& theirs, const std::vector<std::string>& trackNames, uint32_t rows,
               const TrackContainer& base);
    // The recovery files beside the timeline, in name order.
    std::vector<std::string> existing() const;

    // The file written, and the timeline it belongs to, as full paths.
    const std::string& getPath() const { return path; }
    const std::string& getTimeline() const { return timeline; }
    const std::string& getError() const { return error; }

private:
    bool locate(const std::string& timelinePath);
    std::string document(const TrackContainer& theirs, const std::vector<std::string>& trackNames, uint32_t rows);
    bool writeTemporary(const std::string& text, std::string& temporary);
    bool publish(const std::string& temporary);
    bool writeBase(const TrackContainer& base);
    bool fail(const std::string& what);

    bool located = false;
    std::string timeline;
    std::filesystem::path folder;
    std::string stem;
    std::string path;
    std::string error;
};
