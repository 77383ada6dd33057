// The development mode's timeline text: saves that write only what changed
// and never over an edit the demo has not taken; reloads that keep what the
// editor changed.
#include "../support/CaptureLog.h"
#include "../support/ScratchDirectory.h"
#include "TimelineFile.h"
#include "core/Effect.h"
#include "script/ParameterGroup.h"
#include "time/TimelineParser.h"
#include "time/TrackContainer.h"
#include "time/TrackSet.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>

namespace {

const std::string written =
    "# glow, by hand\n"
    "instance glow priority 0\n"
    "  start 0 screen\n"
    "  stop 100\n"
    "  track radius\n"
    "    0 linear 1   # wide\n"
    "  track strength\n"
    "    0 hold 2\n";

class TimelineFileSaveTest : public testing::Test {
protected:
    void SetUp() override {
        TimelineParser parser;
        ASSERT_TRUE(parser.parse("instance glow priority 0\n  track radius\n  track strength\n", live));
        path = scratch.write("timeline.txt", written);
        CaptureLog quiet;
        ASSERT_TRUE(timeline.start(live, nullptr));
    }

    // File stamps have the clock's coarse grain: an edit waits a little.
    void edit(const std::string& text) {
        usleep(20000);
        scratch.write("timeline.txt", text);
    }

    TrackInterpolate& radius() { return *live.getTrackSet("glow")->getTrack("radius"); }
    TrackInterpolate& strength() { return *live.getTrackSet("glow")->getTrack("strength"); }

    ScratchDirectory scratch;
    std::filesystem::path path;
    TrackContainer live;
    TimelineFile timeline{(scratch / "timeline.txt").string()};
};

TEST_F(TimelineFileSaveTest, ASaveWithNoChangeWritesNothing) {
    const auto before = std::filesystem::last_write_time(path);
    usleep(20000);
    CaptureLog out;
    EXPECT_TRUE(timeline.save(live));
    EXPECT_EQ(std::filesystem::last_write_time(path), before);
    EXPECT_EQ(out.text(), "Timeline '" + path.string() + "' already holds every key: nothing written\n");
}

TEST_F(TimelineFileSaveTest, ASaveWritesTheEditorsKeyAndKeepsTheRest) {
    radius().addKeyframe({50, 3.0f, Hold});
    CaptureLog out;
    EXPECT_TRUE(timeline.save(live));
    EXPECT_EQ(ScratchDirectory::read(path),
              "# glow, by hand\ninstance glow priority 0\n  start 0 screen\n  stop 100\n  track radius\n"
              "    0 linear 1   # wide\n    50 hold 3\n  track strength\n    0 hold 2\n");
}

TEST_F(TimelineFileSaveTest, AnEditTheDemoHasNotTakenIsNeverOverwritten) {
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
        EXPECT_FALSE(timeline.save(live)) << c.what;
        EXPECT_EQ(ScratchDirectory::read(path), c.text) << c.what;
        EXPECT_NE(out.text().find("Timeline '" + path.string() + "' not saved: it holds a change the demo has not "
                                  "taken; save that file again so the demo reloads it, or restart the demo"),
                  std::string::npos)
            << out.text();
        EXPECT_NE(radius().findKeyframe(50), nullptr) << "the editor's key stays";
        edit(written);
        timeline.poll(live, nullptr);
    }
}

TEST_F(TimelineFileSaveTest, AReloadKeepsTheTracksTheEditorChangedUntilTheNextSave) {
    radius().addKeyframe({50, 3.0f, Hold});
    edit("instance glow priority 0\n  track radius\n    0 linear 7\n  track strength\n    0 hold 5\n");
    CaptureLog out;
    timeline.poll(live, nullptr);
    ASSERT_EQ(radius().getKeyframes().size(), 2u) << "the editor's keys stay";
    EXPECT_EQ(radius().getKeyframes()[0].value, 1.0f);
    ASSERT_EQ(strength().getKeyframes().size(), 1u);
    EXPECT_EQ(strength().getKeyframes()[0].value, 5.0f) << "a track the editor left takes the text";
    EXPECT_NE(out.text().find("the editor's keys stay in 1 track until the next save"), std::string::npos);
    ASSERT_TRUE(timeline.save(live));
    edit("instance glow priority 0\n  track radius\n    0 linear 8\n  track strength\n    0 hold 5\n");
    timeline.poll(live, nullptr);
    ASSERT_EQ(radius().getKeyframes().size(), 1u) << "after the save the text rules again";
    EXPECT_EQ(radius().getKeyframes()[0].value, 8.0f);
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
    ASSERT_TRUE(parser.parse("instance layer priority 0\n  track alpha\n", live));
    ParameterGroup group("layer");
    group.set("class", "DisplayTexture");
    Effect effect;
    effect.setParameterGroup(&group);
    effect.declareTrack("alpha");
    live.getTrackSet("layer")->setEffect(&effect);
    TimelineFile timeline(path.string());
    CaptureLog out;
    ASSERT_TRUE(timeline.start(live, nullptr));
    const std::string named = "Timeline '" + path.string() + "'";
    EXPECT_EQ(out.text(), named + " line 6: layer (DisplayTexture) has no track 'alpah': did you mean 'alpha'?\n" +
                              named + " line 8: layer (DisplayTexture) has no track 'wobble', its keys are not read\n" +
                              named + " applied; edits are followed\n");
}
