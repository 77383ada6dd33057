/*
 * Keeps the live tracks and the timeline text in step, in both directions. start() and poll() go
 * through apply(), which parses the text into a container of its own and puts the keys into the
 * live tracks, except where these differ from lastText, the text as last applied or saved. save()
 * merges the editor's keys into the file, provided the demo has taken what the file holds. For
 * this, stamp tells whether the file has changed and current whether its content was taken.
 * start() must come first, because poll() and save() do no work until it has set watching.
 */
#include "dev/TimelineFile.h"

#include "core/Effect.h"
#include "core/Log.h"
#include "time/TimelineMergeSave.h"
#include "time/TimelineSave.h"
#include "time/TimelineParser.h"
#include "time/TimelineText.h"
#include "time/TrackContainer.h"
#include "time/TrackNameCheck.h"
#include "time/TrackSet.h"
#include "time/TrackUpdate.h"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

namespace {

// A live track and a copy of its keys, taken before the text overwrites them. The pointer belongs
// to the live container and must stay valid until the keys are put back.
struct KeptTrack {
    std::string name;  // "instance:track"
    TrackInterpolate* track;
    std::vector<InterpolateKeyframe> keys;
};
using KeptTracks = std::vector<KeptTrack>;

// A message names this many tracks at most.
constexpr size_t namedTracks = 8;

bool sameKeyframes(const std::vector<InterpolateKeyframe>& a, const std::vector<InterpolateKeyframe>& b) {
    // Given both ends, std::equal treats lists of different length as unequal and does not read
    // past the shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), timeline_text::sameKeyframe);
}

// The live value tracks whose keys are not the text's, with those keys.
KeptTracks changedTracks(const TrackContainer& text, const TrackContainer& live) {
    KeptTracks changed;
    const std::vector<InterpolateKeyframe> none;
    for (const auto& [name, set] : live.getSets()) {
        const TrackSet* written = text.getTrackSet(name);
        for (int i = 0; i < set->getTrackCount(); ++i) {
            TrackInterpolate& track = set->getTrackAt(i);
            // A track the text lacks counts as one without keys there: it is changed if it has
            // live keys, and unchanged if it is empty.
            const TrackInterpolate* was = written ? written->getTrack(track.getName()) : nullptr;
            if (!sameKeyframes(track.getKeyframes(), was ? was->getKeyframes() : none))
                changed.push_back({name + ":" + track.getName(), &track, track.getKeyframes()});
        }
    }
    return changed;
}

// "2 tracks (glow:radius, logo:alpha)", the first few named.
std::string countedNames(const KeptTracks& tracks) {
    // Ten tracks give "10 tracks (", eight names and " and 2 more)".
    std::string text = std::to_string(tracks.size()) + (tracks.size() == 1 ? " track (" : " tracks (");
    for (size_t i = 0; i < tracks.size() && i < namedTracks; ++i) text += (i ? ", " : "") + tracks[i].name;
    if (tracks.size() > namedTracks) text += " and " + std::to_string(tracks.size() - namedTracks) + " more";
    return text + ")";
}

}  // namespace

TimelineFile::TimelineFile(std::string path) : path(std::move(path)) {}

TimelineFile::~TimelineFile() = default;

bool TimelineFile::read(std::string& text) {
    // The stamp read along with the text is not needed, since apply() takes its own before the
    // read.
    TimelineSave::Stamp ignored;
    std::string problem;
    if (!TimelineSave::read(path, text, ignored, problem)) {
        Log() << "Timeline '" << path << "' " << problem;
        return false;
    }
    return true;
}

// A save cut off (the program killed in the middle of it) leaves its
// temporary file beside the timeline, which is itself whole.
void TimelineFile::nameLeftovers() const {
    std::error_code problem;
    const std::filesystem::path real = std::filesystem::canonical(path, problem);
    if (problem) return;
    const std::string prefix = "." + real.filename().string() + ".";
    for (const auto& entry : std::filesystem::directory_iterator(real.parent_path(), problem)) {
        const std::string name = entry.path().filename().string();
        // The six extra characters are the random part of a temporary name: for "timeline.txt" the
        // prefix has 14 characters, so a match has 20. Matches are named in the log and left in
        // place.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
            Log() << "Timeline '" << path << "': '" << entry.path().string() << "' is left over from a save that "
                  << "was cut off; the timeline is whole without it, delete it when you have looked";
        }
    }
}

// The stamp is taken before the read, so a file saved again meanwhile differs from it and is read
// once more at the next poll(). The text goes through parsing and the layout check before a live
// track is touched.
bool TimelineFile::apply(TrackContainer& live, const TrackStorage::TargetLookup& lookup) {
    // A failed read is reported once; the next change tries again.
    stamp = FileStamp::of(path);
    // Stays false on each early return below, which makes save() refuse until a version of the
    // file has been applied.
    current = false;
    std::string text;
    if (!read(text)) return false;
    auto edited = std::make_unique<TrackContainer>();
    TimelineParser parser;
    if (!parser.parse(text, *edited)) {
        Log() << "Timeline '" << path << "' not applied: " << parser.getError();
        return false;
    }
    const std::string editedLayout = TrackUpdate::layout(*edited);
    // The first text has no earlier layout to be compared with; a later one must match it, because
    // a reload replaces keys and does not add or remove tracks.
    if (applied && editedLayout != layout) {
        Log() << "Timeline '" << path << "' adds or removes instances or tracks: restart the demo to use it";
        return false;
    }
    if (!applyEdited(*edited, live, lookup)) return false;
    // The record moves on only after the live tracks took the text. After a failure, lastText is
    // still the last good text, against which the editor's changes are found.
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
    // Gathered before the update below, which overwrites the live keys. At the first text there is
    // no lastText, so nothing is kept and the text replaces the compiled keys.
    const KeptTracks keptTracks = lastText ? changedTracks(*lastText, live) : KeptTracks();
    if (!TrackUpdate::apply(edited, live, lookup)) {
        Log() << "Timeline '" << path << "' not applied: its start/stop keyframes do not alternate";
        return false;
    }
    for (const KeptTrack& kept : keptTracks) kept.track->replaceKeyframes(kept.keys);
    if (!keptTracks.empty())
        Log() << "Timeline '" << path << "': the editor's keys stay in " << countedNames(keptTracks)
              << " until the next save";
    return true;
}

// Existence is checked just this once: a file created later is not followed. If the file exists
// but its text is not applied, the result is false too, yet watching stays true and poll() tries
// again at the next change.
bool TimelineFile::start(TrackContainer& live, const TrackStorage::TargetLookup& lookup) {
    watching = FileStamp::of(path).exists;
    if (!watching) {
        Log() << "No timeline text at '" << path
              << "': live editing of the timeline is off, the compiled tracks play as they are";
        return false;
    }
    nameLeftovers();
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
        // Without a live set or its effect there are no declared tracks to check the name against.
        if (!effect) continue;
        const std::string problem =
            TrackNameCheck::problem(effect->reportName(), opened.track, effect->getDeclaredTracks());
        if (!problem.empty()) Log() << "Timeline '" << path << "' line " << opened.line << ": " << problem;
    }
}

void TimelineFile::poll(TrackContainer& live, const TrackStorage::TargetLookup& lookup) {
    // A file that disappears differs from the stamp as well, and so leads to apply() too.
    if (!watching || FileStamp::of(path) == stamp) return;
    if (apply(live, lookup)) Log() << "Timeline '" << path << "' reloaded";
}

// The live tracks of the merged tracks hold what the file now holds.
void TimelineFile::takeMerged(const TrackContainer& merged, TrackContainer& live) {
    // Tracks without a live counterpart are passed over, and live tracks that merged does not hold
    // keep their keys.
    for (const auto& [instance, set] : merged.getSets()) {
        const TrackSet* liveSet = live.getTrackSet(instance);
        for (int i = 0; liveSet && i < set->getTrackCount(); ++i) {
            TrackInterpolate* track = liveSet->getTrack(set->getTrackAt(i).getName());
            if (track) track->replaceKeyframes(set->getTrackAt(i));
        }
    }
}

// Merges theirs, seen against base, into the file. True means that the file was written or needed
// no writing; it does not rule out entries in refused. When the save ends before or at the merge,
// refused keeps what the caller passed in.
bool TimelineFile::save(TrackContainer& live, const TrackContainer& base, const TrackContainer& theirs,
                        std::vector<std::string>& refused) {
    if (!watching) {
        Log() << "No timeline text at '" << path << "': nothing saved";
        return false;
    }
    // Either the demo read this version and could not apply it, or the file changed after the last
    // poll(). A save moves stamp on to the file it wrote, so a change not taken before that would
    // no longer stand out to poll().
    if (!current || !(FileStamp::of(path) == stamp)) {
        Log() << "Timeline '" << path << "' not saved: it holds a change the demo has not taken; save that file "
              << "again so the demo reloads it, or restart the demo (the editor's keys stay in the demo)";
        return false;
    }
    TimelineMergeSave file;
    if (!file.read(path)) {
        Log() << "Timeline '" << path << "' " << file.getError();
        return false;
    }
    const TimelineSave::Stamp expected{stamp.modifiedNs, stamp.size};
    const TimelineMergeSave::Result result = file.save(&base, theirs, &expected);
    if (result == TimelineMergeSave::Result::NotMerged) {
        Log() << "Timeline '" << path << "' not saved: " << file.getError();
        return false;
    }
    const TimelineMerge& merge = file.getMerge();
    // Refused tracks and conflicts are passed on before the result is looked at, so the caller
    // learns of them even when nothing is written.
    refused = merge.getRefused();
    for (const std::string& conflict : merge.getConflicts()) {
        Log() << "Timeline '" << path << "': " << conflict
              << "; the editor's keys stay in the demo and the file keeps its own until one of them gives way";
    }
    // stamp and lastText stay as they are here, since the file was not touched.
    if (result == TimelineMergeSave::Result::Unchanged) {
        takeMerged(merge.getMerged(), live);
        Log() << "Timeline '" << path << "' already holds every key: nothing written";
        return true;
    }
    // Returning before the state below changes leaves the live tracks and the stamp as they were,
    // so the save can be tried again.
    if (result == TimelineMergeSave::Result::NotWritten) {
        Log() << "Timeline '" << path << "' not saved, the file is as it was: " << file.getError();
        return false;
    }
    // With the stamp of the demo's own write, poll() does not take the save for an outside edit
    // and reload it.
    stamp = {true, file.getWritten().modifiedNs, file.getWritten().size};
    // From now on the editor's changes are measured against the saved text: a live track that
    // matches it is no longer held back when the file is next edited. The layout is derived from
    // it and so has to follow.
    lastText = file.takeSaved();
    layout = TrackUpdate::layout(*lastText);
    takeMerged(merge.getMerged(), live);
    Log() << "Timeline saved to '" << path << "'";
    // A warning does not undo the save, so the result is still true.
    if (!file.getWarning().empty()) Log() << "Timeline '" << path << "' is saved, but " << file.getWarning();
    return true;
}
