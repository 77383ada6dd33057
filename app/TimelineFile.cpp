/*
 * Keeps the tracks of a running demo in step with a timeline text on disk, in both directions.
 * start has to come first, since it decides whether the file is watched at all; poll then applies
 * the text again whenever the file's stamp differs from the stored one, and save merges the live
 * keys back into the text. Both directions share a baseline, lastText, the parsed text last
 * applied or saved, against which keys changed in the editor are recognised. The flag current
 * tells whether the live tracks have taken the file at that stamp, and save refuses to write
 * without it.
 */
#include "TimelineFile.h"

#include "core/Effect.h"
#include "core/Log.h"
#include "time/TimelineParser.h"
#include "time/TimelineSave.h"
#include "time/TimelineText.h"
#include "time/TimelineWriter.h"
#include "time/TrackContainer.h"
#include "time/TrackNameCheck.h"
#include "time/TrackSet.h"
#include "time/TrackUpdate.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using KeptTracks = std::vector<std::pair<TrackInterpolate*, std::vector<InterpolateKeyframe>>>;

// Two key lists are the same when they have equal length and match pair by pair in order; the
// four-iterator form handles lists of different length.
bool sameKeyframes(const std::vector<InterpolateKeyframe>& a, const std::vector<InterpolateKeyframe>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), timeline_text::sameKeyframe);
}

// The live value tracks whose keys are not the text's, with those keys.
KeptTracks changedTracks(const TrackContainer& text, TrackContainer& live) {
    // The keys are copied, because applying the text to these same tracks may overwrite them
    // before they are put back.
    KeptTracks changed;
    // Stands in for a track the text does not have: such a track counts as changed as soon as it
    // holds a key, and as unchanged while it is empty.
    const std::vector<InterpolateKeyframe> none;
    for (const auto& [name, set] : live.getSets()) {
        const TrackSet* written = text.getTrackSet(name);
        for (int i = 0; i < set->getTrackCount(); ++i) {
            TrackInterpolate& track = set->getTrackAt(i);
            const TrackInterpolate* was = written ? written->getTrack(track.getName()) : nullptr;
            if (!sameKeyframes(track.getKeyframes(), was ? was->getKeyframes() : none))
                changed.emplace_back(&track, track.getKeyframes());
        }
    }
    return changed;
}

}  // namespace

TimelineFile::TimelineFile(std::string path) : path(std::move(path)) {}

TimelineFile::~TimelineFile() = default;

bool TimelineFile::read(std::string& text) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    // The input stream is tested, not content: inserting an empty file fails content alone, so an
    // empty file still reads as an empty text.
    if (!in) {
        Log() << "Timeline '" << path << "' cannot be read";
        return false;
    }
    text = content.str();
    return true;
}

bool TimelineFile::apply(TrackContainer& live, const TrackStorage::TargetLookup& lookup) {
    // A failed read is reported once; the next change tries again.
    stamp = FileStamp::of(path);
    // Stays false until every step below has succeeded, so after a refused text save cannot write
    // over an edit the demo never took.
    current = false;
    std::string text;
    if (!read(text)) return false;
    // Parsed into a container of its own, so a text with errors leaves the live tracks and the
    // baseline untouched.
    auto edited = std::make_unique<TrackContainer>();
    TimelineParser parser;
    if (!parser.parse(text, *edited)) {
        Log() << "Timeline '" << path << "' not applied: " << parser.getError();
        return false;
    }
    const std::string editedLayout = TrackUpdate::layout(*edited);
    // The first text is taken with any layout. After that, a text whose instances or tracks differ
    // is refused before it reaches the live tracks.
    if (applied && editedLayout != layout) {
        Log() << "Timeline '" << path << "' adds or removes instances or tracks: restart the demo to use it";
        return false;
    }
    if (!applyEdited(*edited, live, lookup)) return false;
    // The baseline, line numbers and layout change together, and only after success. A track still
    // holding the editor's keys differs from this new baseline too, so it is kept again at the
    // next reload.
    lastText = std::move(edited);
    trackLines = parser.getTrackLines();
    layout = editedLayout;
    applied = true;
    current = true;
    return true;
}

// Puts the text into the live tracks, all but those the editor changed since
// the text was last read or saved.
bool TimelineFile::applyEdited(const TrackContainer& edited, TrackContainer& live,
                               const TrackStorage::TargetLookup& lookup) {
    // Has to be collected before the text is applied, while the live tracks still show what the
    // editor did. Without a baseline nothing counts as edited, so the first text wins everywhere.
    const KeptTracks kept = lastText ? changedTracks(*lastText, live) : KeptTracks();
    if (!TrackUpdate::apply(edited, live, lookup)) {
        Log() << "Timeline '" << path << "' not applied: its start/stop keyframes do not alternate";
        return false;
    }
    // Puts the editor's keys back over those the text has just brought in.
    for (const auto& [track, keys] : kept) track->replaceKeyframes(keys);
    if (!kept.empty()) {
        Log() << "Timeline '" << path << "': the editor's keys stay in " << kept.size()
              << (kept.size() == 1 ? " track" : " tracks") << " until the next save";
    }
    return true;
}

bool TimelineFile::start(TrackContainer& live, const TrackStorage::TargetLookup& lookup) {
    watching = FileStamp::of(path).exists;
    if (!watching) {
        Log() << "No timeline text at '" << path
              << "': live editing of the timeline is off, the compiled tracks play as they are";
        return false;
    }
    // When this fails, watching stays true, so poll tries again once the file changes.
    if (!apply(live, lookup)) return false;
    reportUndeclaredTracks(live);
    Log() << "Timeline '" << path << "' applied; edits are followed";
    return true;
}

// The keys of a track the instance's class does not declare reach nothing.
void TimelineFile::reportUndeclaredTracks(const TrackContainer& live) const {
    for (const TimelineParser::TrackLine& opened : trackLines) {
        const TrackSet* set = live.getTrackSet(opened.instance);
        const Effect* effect = set ? set->getEffect() : nullptr;
        // An instance without a live set, or a set without an effect, has no declared tracks to
        // check against.
        if (!effect) continue;
        const std::string problem =
            TrackNameCheck::problem(effect->reportName(), opened.track, effect->getDeclaredTracks());
        if (!problem.empty()) Log() << "Timeline '" << path << "' line " << opened.line << ": " << problem;
    }
}

void TimelineFile::poll(TrackContainer& live, const TrackStorage::TargetLookup& lookup) {
    if (!watching || FileStamp::of(path) == stamp) return;
    if (apply(live, lookup)) Log() << "Timeline '" << path << "' reloaded";
}

bool TimelineFile::save(const TrackContainer& live) {
    if (!watching) {
        Log() << "No timeline text at '" << path << "': nothing saved";
        return false;
    }
    if (!current || !(FileStamp::of(path) == stamp)) {
        Log() << "Timeline '" << path << "' not saved: it holds a change the demo has not taken; save that file "
              << "again so the demo reloads it, or restart the demo (the editor's keys stay in the demo)";
        return false;
    }
    std::string text;
    // Read afresh, so that the live keys are merged into the text as it stands on disk.
    if (!read(text)) return false;
    TimelineWriter writer;
    if (!writer.merge(text, live)) {
        Log() << "Timeline '" << path << "' not saved: " << writer.getError();
        return false;
    }
    if (writer.getText() == text) {
        Log() << "Timeline '" << path << "' already holds every key: nothing written";
        return true;
    }
    TimelineSave file;
    if (!file.write(path, writer.getText())) {
        Log() << "Timeline '" << path << "' not saved, the file is as it was: " << file.getError();
        return false;
    }
    // What was written becomes the new baseline, so saved keys no longer count as the editor's
    // changes. The new stamp keeps poll from taking this save for an outside edit, and the layout
    // is renewed because the merge can add tracks.
    auto saved = std::make_unique<TrackContainer>();
    TimelineParser().parse(writer.getText(), *saved);
    stamp = FileStamp::of(path);
    layout = TrackUpdate::layout(*saved);
    lastText = std::move(saved);
    Log() << "Timeline saved to '" << path << "'";
    return true;
}
