// The editor's unsaved keys kept at exit: an editor document beside the
// timeline that editor-import takes back, written whole, never over an
// earlier one.
#include "../support/ScratchDirectory.h"
#include "dev/RecoveryFile.h"
#include "time/EditorDocument.h"
#include "time/TimelineParser.h"
#include "time/TimelinePrinter.h"
#include "time/TimelineMerge.h"
#include "time/TrackContainer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The two hand-written comments show whether a merge keeps the text around the keys. The track
// alpha comes last, so a key added to it lands at the very end of the text.
const std::string timelineText =
    "# by hand\n"
    "instance glow priority 0\n"
    "  start 0 screen\n"
    "  stop 100\n"
    "  track radius\n"
    "    0 easeout 1   # wide\n"
    "  track strength\n"
    "    0 hold 2\n"
    "instance logo priority 1\n"
    "  track alpha\n"
    "    0 hold 0.5\n";

// The live tracks: the timeline, then the editor's keys on glow:radius.
TrackContainer editedTracks() {
    TrackContainer live;
    EXPECT_TRUE(TimelineParser().parse(timelineText, live));
    TrackInterpolate& radius = *live.getTrackSet("glow")->getTrack("radius");
    radius.addKeyframe({40, 0.125f, Quadratic});
    radius.addKeyframe({80, 3.0f, Hold});
    // This was alpha's only key, so the recovery has to carry a deletion as well as added keys.
    live.getTrackSet("logo")->getTrack("alpha")->removeKeyframe(0);
    return live;
}

TrackContainer parsed(const std::string& text) {
    TrackContainer tracks;
    // EXPECT, because a fatal ASSERT can only be used in a function returning void, and this one
    // returns the tracks.
    EXPECT_TRUE(TimelineParser().parse(text, tracks));
    return tracks;
}

// What `trackc editor-import` does with a document and the base beside it.
std::string imported(const std::string& document, const std::string& baseText, const std::string& text) {
    const TrackContainer timeline = parsed(text);
    const TrackContainer base = parsed(baseText);
    EditorDocument read;
    TrackContainer values;
    EXPECT_TRUE(read.read(document)) << read.getError();
    // The document is first turned into track values with the help of the timeline and the base.
    // The merge then compares those values with the base and works the differences into the text,
    // so its comments and layout survive.
    EXPECT_TRUE(read.values(timeline, &base, values)) << read.getError();
    TimelineMerge merge;
    EXPECT_TRUE(merge.merge(text, &base, values)) << merge.getError();
    return merge.getText();
}

TEST(RecoveryFile, HoldsTheUnsavedTracksWhichEditorImportTakesBack) {
    ScratchDirectory scratch;
    const auto path = scratch.write("tracks/timeline.txt", timelineText);
    RecoveryFile recovery(path.string());
    const TrackContainer live = editedTracks();
    // The names in braces select the tracks to save, as "instance:track"; 101 comes back as the
    // document's rows attribute. The last argument is the state the editor started from, which is
    // kept as the base.
    ASSERT_TRUE(recovery.write(live, {"glow:radius", "logo:alpha"}, 101, parsed(timelineText))) << recovery.getError();
    EXPECT_EQ(recovery.getPath(), (scratch / "tracks/timeline-recovery.rocket").string());
    EXPECT_EQ(recovery.getTimeline(), path.string());
    const std::string document = ScratchDirectory::read(recovery.getPath());
    // rfind with position 0 can only match at the start, so this is a starts-with test.
    EXPECT_EQ(document.rfind("<sync rows=\"101\">", 0), 0u);
    EXPECT_EQ(document.find("glow:strength"), std::string::npos) << "only the unsaved tracks";
    const std::string base = ScratchDirectory::read(recovery.getPath() + ".base");
    // The keys at 40 and 80 are added under radius, while the line at 0 keeps its comment. The
    // track alpha keeps its heading but loses its key, since the base had one there and the
    // document has none.
    EXPECT_EQ(imported(document, base, timelineText),
              "# by hand\ninstance glow priority 0\n  start 0 screen\n  stop 100\n  track radius\n"
              "    0 easeout 1   # wide\n    40 quadratic 0.125\n    80 hold 3\n  track strength\n    0 hold 2\n"
              "instance logo priority 1\n  track alpha\n")
        << "the keys come back as the editor set them, the rest stays";
    // A hand edit made after the run, on a track the editor changed too, is kept.
    std::string edited = timelineText;
    // 11 is the length of "0 easeout 1". The hand edit touches row 0 and the editor's keys are at
    // rows 40 and 80, so both sides can stand in the result.
    edited.replace(edited.find("0 easeout 1"), 11, "0 easeout 5");
    EXPECT_NE(imported(document, base, edited).find("    0 easeout 5   # wide\n    40 quadratic 0.125\n"),
              std::string::npos);
    // The recovery file carries the same permissions as the timeline.
    EXPECT_EQ(std::filesystem::status(recovery.getPath()).permissions(), std::filesystem::status(path).permissions());
}

// An editor started on an older document holds stale keys: the recovery
// takes back only what it changed since, and a change on a track the
// timeline changed too is refused, not written over it.
TEST(RecoveryFile, KeysOfAnOlderDocumentAreNotTakenBack) {
    ScratchDirectory scratch;
    const auto path = scratch.write("timeline.txt", timelineText);
    // The older state differs from timelineText in radius and strength but agrees on alpha, so
    // only alpha can take an editor change without a clash.
    const TrackContainer started = parsed("instance glow priority 0\n  track radius\n    0 linear 9\n    20 linear 4\n"
                                          "  track strength\n    0 hold 7\ninstance logo priority 1\n  track alpha\n"
                                          "    0 hold 0.5\n");
    // Printing and parsing again gives a second container with the same keys, which can change
    // while started stays as the base.
    TrackContainer holds = parsed(TimelinePrinter::print(started));
    // Row 20 goes from 4 to 5, but the current timeline has no key there any more: this is the
    // change to be refused.
    holds.getTrackSet("glow")->getTrack("radius")->addKeyframe({20, 5.0f, Linear});
    holds.getTrackSet("logo")->getTrack("alpha")->addKeyframe({30, 1.0f, Hold});
    RecoveryFile recovery(path.string());
    ASSERT_TRUE(recovery.write(holds, {"glow:radius", "logo:alpha"}, 101, started)) << recovery.getError();

    const TrackContainer timeline = parsed(timelineText);
    // Without the base, the old radius key 9 at row 0 would look like an edit; against it, only
    // row 20 differs.
    const TrackContainer base = parsed(ScratchDirectory::read(recovery.getPath() + ".base"));
    EditorDocument read;
    TrackContainer values;
    ASSERT_TRUE(read.read(ScratchDirectory::read(recovery.getPath())));
    ASSERT_TRUE(read.values(timeline, &base, values)) << read.getError();
    TimelineMerge merge;
    ASSERT_TRUE(merge.merge(timelineText, &base, values)) << merge.getError();
    std::string expected = timelineText;
    // Only alpha's new key goes in, and as the last track it puts its line at the end.
    expected += "    30 hold 1\n";
    EXPECT_EQ(merge.getText(), expected) << "the stale keys of radius and strength stay out";
    // The merge still returns true: a refused change is reported as a conflict, not as a failure.
    ASSERT_EQ(merge.getConflicts().size(), 1u);
    EXPECT_NE(merge.getConflicts()[0].find("glow:radius"), std::string::npos) << merge.getConflicts()[0];
}

TEST(RecoveryFile, AnEarlierRecoveryIsNeverReplaced) {
    ScratchDirectory scratch;
    const auto path = scratch.write("timeline.txt", timelineText);
    // Takes the first recovery name in advance, so the writes below have to move on to -2 and then
    // -3.
    const std::string first = scratch.write("timeline-recovery.rocket", "<sync rows=\"1\"/>").string();
    const TrackContainer live = editedTracks();
    RecoveryFile recovery(path.string());
    ASSERT_TRUE(recovery.write(live, {"glow:radius"}, 101, parsed(timelineText)));
    EXPECT_EQ(recovery.getPath(), (scratch / "timeline-recovery-2.rocket").string());
    // The same object can write again; getPath() then names the newest file.
    ASSERT_TRUE(recovery.write(live, {"glow:radius"}, 101, parsed(timelineText)));
    EXPECT_EQ(recovery.getPath(), (scratch / "timeline-recovery-3.rocket").string());
    EXPECT_EQ(ScratchDirectory::read(first), "<sync rows=\"1\"/>");
    // Shares the "timeline-" prefix but is no recovery, so existing() must leave it out, as it
    // does the .base files.
    scratch.write("timeline-notes.txt", "");
    // The names are in byte order: '-' (45) sorts before '.' (46), so the numbered files come
    // before the plain one.
    const std::vector<std::string> expected = {(scratch / "timeline-recovery-2.rocket").string(),
                                               (scratch / "timeline-recovery-3.rocket").string(), first};
    EXPECT_EQ(recovery.existing(), expected);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
        EXPECT_NE(entry.path().filename().string()[0], '.') << "a temporary file was left";
        ++files;
    }
    // 3 + 2 + 1 + 1 = 7: the first recovery was put there by the test itself and so has no base.
    EXPECT_EQ(files, 7u) << "three recovery files, two bases, the timeline and a note";
}

// The development tree links to the real timeline and is laid out again at
// every start: the recovery goes beside the real file.
TEST(RecoveryFile, GoesBesideTheRealFileOfALink) {
    ScratchDirectory scratch;
    const auto real = scratch.write("sources/tracks/timeline.txt", timelineText);
    std::filesystem::create_directories(scratch / "dev/tracks");
    std::filesystem::create_symlink(real, scratch / "dev/tracks/timeline.txt");
    RecoveryFile recovery((scratch / "dev/tracks/timeline.txt").string());
    ASSERT_TRUE(recovery.write(editedTracks(), {"glow:radius"}, 101, parsed(timelineText)));
    // The link is resolved before the name is built, so both paths point into sources and not into
    // dev.
    EXPECT_EQ(recovery.getPath(), (scratch / "sources/tracks/timeline-recovery.rocket").string());
    EXPECT_EQ(recovery.getTimeline(), real.string());
    EXPECT_FALSE(std::filesystem::exists(scratch / "dev/tracks/timeline-recovery.rocket"));
}

TEST(RecoveryFile, AMissingTimelineIsAFailureThatSaysSo) {
    ScratchDirectory scratch;
    // Not even the directory "none" exists, so there is neither a timeline to resolve nor a place
    // to write to.
    RecoveryFile missing((scratch / "none/timeline.txt").string());
    EXPECT_FALSE(missing.write(editedTracks(), {"glow:radius"}, 101, parsed(timelineText)));
    EXPECT_NE(missing.getError().find("cannot find the timeline '" + (scratch / "none/timeline.txt").string() + "'"),
              std::string::npos)
        << missing.getError();
    // Listing recoveries in an absent directory gives an empty list, not an exception.
    EXPECT_TRUE(missing.existing().empty());
}

}  // namespace
