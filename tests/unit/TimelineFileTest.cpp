// The development mode's timeline text: saves that write only what changed
// and never over an edit the demo has not taken; reloads that keep what the
// editor changed.
#include "../support/CaptureLog.h"
#include "../support/ScratchDirectory.h"
#include "dev/TimelineFile.h"
#include "core/Effect.h"
#include "script/ParameterGroup.h"
#include "time/TimelineParser.h"
#include "time/TimelineSave.h"
#include "time/TrackContainer.h"
#include "time/TrackSet.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The hand-written comments and the start and stop lines are not keys, so a save that rebuilt the
// text from the tracks alone would lose them and fail the comparisons below.
const std::string written =
    "# glow, by hand\n"
    "instance glow priority 0\n"
    "  start 0 screen\n"
    "  stop 100\n"
    "  track radius\n"
    "    0 linear 1   # wide\n"
    "  track strength\n"
    "    0 hold 2\n";

// Changes the first match only. A missing match is reported, and then replace() throws at npos, so
// a test cannot go on with unchanged text.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// Each test begins with the written text on disk and its keys in the live tracks. A test then
// changes the file with edit(), the live tracks through radius() and strength(), or both, and
// calls timeline.poll() or save() to see which side wins.
class TimelineFileSaveTest : public testing::Test {
protected:
    void SetUp() override {
        TimelineParser parser;
        // The live tracks start without keys; start() fills them from the file, which must
        // therefore be written first.
        ASSERT_TRUE(parser.parse("instance glow priority 0\n  track radius\n  track strength\n", live));
        path = scratch.write("timeline.txt", written);
        CaptureLog quiet;
        ASSERT_TRUE(timeline.start(live, nullptr));
    }

    // File stamps have the clock's coarse grain: an edit waits a little.
    void edit(const std::string& text) {
        // Without the wait, an edit could get the same time stamp as the write before it.
        usleep(20000);
        scratch.write("timeline.txt", text);
    }

    // A save of the editor's keys (those the live tracks hold), the editor
    // having started from the text as first written.
    bool save(std::vector<std::string>* refused = nullptr) {
        // The base is always the first text, not what the file holds now. Comparing live keys and
        // file with it shows which side changed a row.
        TrackContainer base;
        TimelineParser().parse(written, base);
        std::vector<std::string> named;
        // The live tracks are passed twice, since these tests make the editor's changes directly
        // in them.
        const bool saved = timeline.save(live, base, live, named);
        if (refused) *refused = named;
        return saved;
    }

    TrackInterpolate& radius() { return *live.getTrackSet("glow")->getTrack("radius"); }
    TrackInterpolate& strength() { return *live.getTrackSet("glow")->getTrack("strength"); }

    ScratchDirectory scratch;
    std::filesystem::path path;
    TrackContainer live;
    // Must stay below scratch: members are built in declaration order, and this path comes from
    // it. The file itself appears only in SetUp().
    TimelineFile timeline{(scratch / "timeline.txt").string()};
};

TEST_F(TimelineFileSaveTest, ASaveWithNoChangeWritesNothing) {
    const auto before = std::filesystem::last_write_time(path);
    // Lets the clock move on, so that an unwanted write would show as a new time stamp.
    usleep(20000);
    CaptureLog out;
    EXPECT_TRUE(save());
    EXPECT_EQ(std::filesystem::last_write_time(path), before);
    EXPECT_EQ(out.text(), "Timeline '" + path.string() + "' already holds every key: nothing written\n");
}

TEST_F(TimelineFileSaveTest, ASaveWritesTheEditorsKeyAndKeepsTheRest) {
    // The key sorts after row 0, so its line is expected at the end of the radius keys, with the
    // "# wide" remark above it untouched.
    radius().addKeyframe({50, 3.0f, Hold});
    CaptureLog out;
    EXPECT_TRUE(save());
    EXPECT_EQ(ScratchDirectory::read(path),
              "# glow, by hand\ninstance glow priority 0\n  start 0 screen\n  stop 100\n  track radius\n"
              "    0 linear 1   # wide\n    50 hold 3\n  track strength\n    0 hold 2\n");
}

TEST_F(TimelineFileSaveTest, AnEditTheDemoHasNotTakenIsNeverOverwritten) {
    // In the first two cases the demo looks at the edit but cannot take it; in the third, save()
    // meets an edit that no poll has seen.
    const struct {
        const char* what;
        std::string text;
        bool polled;
    } cases[] = {
        {"needs a restart", written + "instance logo priority 1\n", true},
        {"start/stop error", written + "  start 200 screen\n  start 300 screen\n", true},
        {"not read yet", written + "    9 hold 9\n", false},
    };
    for (const auto& c : cases) {
        edit(c.text);
        CaptureLog out;
        if (c.polled) timeline.poll(live, nullptr);
        radius().addKeyframe({50, 3.0f, Hold});
        EXPECT_FALSE(save()) << c.what;
        EXPECT_EQ(ScratchDirectory::read(path), c.text) << c.what;
        EXPECT_NE(out.text().find("Timeline '" + path.string() + "' not saved: it holds a change the demo has not "
                                  "taken; save that file again so the demo reloads it, or restart the demo"),
                  std::string::npos)
            << out.text();
        EXPECT_NE(radius().findKeyframe(50), nullptr) << "the editor's key stays";
        // Puts back a text the demo can take, so that one case's refused edit does not block the
        // next.
        edit(written);
        timeline.poll(live, nullptr);
    }
}

TEST_F(TimelineFileSaveTest, AReloadKeepsTheTracksTheEditorChangedUntilTheNextSave) {
    radius().addKeyframe({50, 3.0f, Hold});
    // The hand edit changes both tracks, but the editor has touched only radius.
    edit("instance glow priority 0\n  track radius\n    0 linear 7\n  track strength\n    0 hold 5\n");
    CaptureLog out;
    timeline.poll(live, nullptr);
    ASSERT_EQ(radius().getKeyframes().size(), 2u) << "the editor's keys stay";
    // Still the first text's 1, not the 7 now in the file: the whole track is held back, not just
    // the new key.
    EXPECT_EQ(radius().getKeyframes()[0].value, 1.0f);
    ASSERT_EQ(strength().getKeyframes().size(), 1u);
    EXPECT_EQ(strength().getKeyframes()[0].value, 5.0f) << "a track the editor left takes the text";
    EXPECT_NE(out.text().find("the editor's keys stay in 1 track (glow:radius) until the next save"), std::string::npos);
    // The save merges by row. Row 0 is 1 in the base and in the editor, so the file's 7 stands;
    // row 50 is new in the editor and is added.
    ASSERT_TRUE(save());
    EXPECT_EQ(ScratchDirectory::read(path),
              "instance glow priority 0\n  track radius\n    0 linear 7\n    50 hold 3\n  track strength\n    0 hold 5\n")
        << "the hand edit of a track the editor holds is kept";
    edit("instance glow priority 0\n  track radius\n    0 linear 8\n  track strength\n    0 hold 5\n");
    timeline.poll(live, nullptr);
    // The save ended the hold on radius, so this reload replaces all its keys, the one at 50
    // included.
    ASSERT_EQ(radius().getKeyframes().size(), 1u) << "after the save the text rules again";
    EXPECT_EQ(radius().getKeyframes()[0].value, 8.0f);
}

// The reload names the tracks whose keys it kept, the first eight of them.
TEST(TimelineFileNames, AReloadNamesTheTracksItKept) {
    // The number of tracks that get an editor's key, and how the log must name them. With 11
    // changed, eight are named and three only counted.
    const struct {
        int changed;
        std::string named;
    } cases[] = {
        {1, "1 track (set:t0)"},
        {2, "2 tracks (set:t0, set:t1)"},
        {8, "8 tracks (set:t0, set:t1, set:t2, set:t3, set:t4, set:t5, set:t6, set:t7)"},
        {11, "11 tracks (set:t0, set:t1, set:t2, set:t3, set:t4, set:t5, set:t6, set:t7 and 3 more)"},
    };
    for (const auto& c : cases) {
        std::string text = "instance set priority 0\n";
        for (int i = 0; i < 11; ++i) text += "  track t" + std::to_string(i) + "\n    0 hold 1\n";
        ScratchDirectory scratch;
        const std::filesystem::path path = scratch.write("timeline.txt", text);
        TrackContainer live;
        ASSERT_TRUE(TimelineParser().parse(text, live));
        TimelineFile timeline(path.string());
        {
            // Takes the start's output in a scope of its own, apart from the reload's capture
            // further down.
            CaptureLog quiet;
            ASSERT_TRUE(timeline.start(live, nullptr));
        }
        for (int i = 0; i < c.changed; ++i)
            live.getTrackSet("set")->getTrack("t" + std::to_string(i))->addKeyframe({9, 2.0f, Hold});
        usleep(20000);
        // Only a comment is added, so no key differs in the text, yet the reload must still report
        // the tracks it kept.
        scratch.write("timeline.txt", text + "# a hand edit\n");
        CaptureLog out;
        timeline.poll(live, nullptr);
        EXPECT_NE(out.text().find("Timeline '" + path.string() + "': the editor's keys stay in " + c.named +
                                  " until the next save\n"),
                  std::string::npos)
            << out.text();
    }
}

TEST_F(TimelineFileSaveTest, AKeyChangedInTheEditorAndInTheFileRefusesItsTrackAndKeepsBothSides) {
    // Row 0 of radius now has three values: 1 in the base, 7 in the file and, after the
    // replacement below, 4 in the editor. Neither side may win silently.
    edit(replaced(written, "0 linear 1", "0 linear 7"));
    timeline.poll(live, nullptr);
    radius().replaceKeyframes(std::vector<InterpolateKeyframe>{{0, 4.0f, Linear}});
    // A change without a conflict, to show that a refused track does not hold up the others.
    strength().addKeyframe({9, 1.0f, Hold});
    CaptureLog out;
    std::vector<std::string> refused;
    // The save still succeeds; the refused track is reported only through the list and the log.
    EXPECT_TRUE(save(&refused));
    EXPECT_EQ(refused, std::vector<std::string>{"glow:radius"});
    EXPECT_NE(out.text().find("Timeline '" + path.string() + "': 'glow:radius' refused at row 0: the editor has 0 "
                              "linear 4, the file 0 linear 7, and both changed it"),
              std::string::npos)
        << out.text();
    // The file keeps its own 7 in radius and gains just the new strength key.
    EXPECT_EQ(ScratchDirectory::read(path), replaced(replaced(written, "0 linear 1", "0 linear 7"), "0 hold 2\n",
                                                     "0 hold 2\n    9 hold 1\n"));
    EXPECT_EQ(radius().getKeyframes()[0].value, 4.0f) << "the editor's key stays in the demo";
}

// Another program saves the timeline right after our rename: the demo takes
// that edit at its next look, and the next save does not write over it.
TEST_F(TimelineFileSaveTest, AnEditJustAfterTheRenameIsReloadedNotOverwritten) {
    radius().addKeyframe({50, 3.0f, Hold});
    // The hook runs inside save(), so the outside edit lands before save() returns. If the save
    // took the file's state at its end for its own work, the next poll would miss this edit.
    TimelineSave::afterRename = [this] { edit(replaced(written, "0 hold 2", "0 hold 6")); };
    CaptureLog out;
    const bool saved = save();
    // Cleared before the ASSERT, which leaves the test on failure: the hook is static and would
    // otherwise keep a pointer to a destroyed fixture.
    TimelineSave::afterRename = nullptr;
    ASSERT_TRUE(saved);
    timeline.poll(live, nullptr);
    EXPECT_NE(out.text().find("reloaded"), std::string::npos) << out.text();
    EXPECT_EQ(strength().getKeyframes()[0].value, 6.0f);
    // At this save the base still says 2 for strength, while the live track and the file both say
    // 6; the 6 must survive.
    radius().addKeyframe({60, 1.0f, Hold});
    ASSERT_TRUE(save());
    EXPECT_NE(ScratchDirectory::read(path).find("    0 hold 6\n"), std::string::npos) << ScratchDirectory::read(path);
}

TEST_F(TimelineFileSaveTest, TheStartNamesATemporaryFileACutOffSaveLeft) {
    // The leftover lies beside the timeline, named with a leading dot, the timeline's name and a
    // six-character ending.
    scratch.write(".timeline.txt.Ab12Cd", "half a save");
    TrackContainer tracks;
    TimelineParser().parse("instance glow priority 0\n  track radius\n  track strength\n", tracks);
    // A second object, because the fixture's own has already started, before the leftover existed.
    TimelineFile again((scratch / "timeline.txt").string());
    CaptureLog out;
    ASSERT_TRUE(again.start(tracks, nullptr));
    EXPECT_NE(out.text().find("'" + (scratch / ".timeline.txt.Ab12Cd").string() + "' is left over from a save that was cut off"),
              std::string::npos)
        << out.text();
}

TEST_F(TimelineFileSaveTest, AFifoInPlaceOfTheTimelineIsRefusedWithoutBlocking) {
    std::filesystem::remove(path);
    // Opening a FIFO for reading normally waits for a writer. None exists here, so a plain open in
    // poll() or save() would hang the test.
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    usleep(20000);
    CaptureLog out;
    timeline.poll(live, nullptr);
    EXPECT_NE(out.text().find("is a FIFO, not a timeline file"), std::string::npos) << out.text();
    radius().addKeyframe({50, 3.0f, Hold});
    EXPECT_FALSE(save());
    // Renaming a new file over the path would have replaced the FIFO, so its survival shows that
    // nothing was written there.
    EXPECT_TRUE(std::filesystem::is_fifo(path));
}

}  // namespace

// At start, each track of the text that the instance's class does not
// declare is named with its line: its keys would reach nothing.
TEST(TimelineFileStart, NamesTheLineOfEachTrackTheClassDoesNotDeclare) {
    ScratchDirectory scratch;
    const std::filesystem::path path = scratch.write(
        "timeline.txt",
        "instance layer priority 0\n  start 0\n  stop 10\n  track alpha\n    0 linear 1\n  track alpah\n"
        "    0 linear 1\n  track wobble\n");
    TrackContainer live;
    TimelineParser parser;
    // The live set knows only alpha, while the text also has "alpah" and "wobble".
    ASSERT_TRUE(parser.parse("instance layer priority 0\n  track alpha\n", live));
    ParameterGroup group("layer");
    // The class name is what the messages show in parentheses after the instance.
    group.set("class", "DisplayTexture");
    Effect effect;
    effect.setParameterGroup(&group);
    // The text's tracks are compared with the names declared here, so this must come before
    // start().
    effect.declareTrack("alpha");
    live.getTrackSet("layer")->setEffect(&effect);
    TimelineFile timeline(path.string());
    CaptureLog out;
    ASSERT_TRUE(timeline.start(live, nullptr));
    const std::string named = "Timeline '" + path.string() + "'";
    // Lines are counted from 1 in the text above. "alpah" is close enough to a declared name to
    // get a suggestion; "wobble" is not, and is named although it has no keys. Neither stops the
    // start, and the exact comparison shows that alpha draws no message.
    EXPECT_EQ(out.text(), named + " line 6: layer (DisplayTexture) has no track 'alpah': did you mean 'alpha'?\n" +
                              named + " line 8: layer (DisplayTexture) has no track 'wobble', its keys are not read\n" +
                              named + " applied; edits are followed\n");
}
