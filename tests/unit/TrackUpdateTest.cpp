// Edited keyframes going into the tracks of a running demo, and the timeline
// text that carries them (reloaded and saved in the development mode).
#include "../support/CaptureLog.h"
#include "../support/ScratchDirectory.h"
#include "dev/TimelineFile.h"
#include "time/TimelineParser.h"
#include "time/TrackContainer.h"
#include "time/TrackUpdate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A parse failure is recorded with the parser's message but does not stop the test, as ASSERT
// cannot be used in a function that returns a value. The container is then returned as far as it
// was filled.
std::unique_ptr<TrackContainer> parse(const std::string& text) {
    auto container = std::make_unique<TrackContainer>();
    TimelineParser parser;
    EXPECT_TRUE(parser.parse(text, *container)) << parser.getError();
    return container;
}

// What the track stage builds for two instances: every declared track, the
// drawing order renumbered.
std::unique_ptr<TrackContainer> liveTracks() {
    auto live = parse("instance glow priority 5\n  start 0 screen\n  stop 10\n  track radius\n    0 linear 1\n"
                      "instance logo priority 2\n  start 4 screen\n  stop 8\n  track alpha\n    0 hold 0.5\n");
    // "strength" is declared by the effect but has no keyframes in the text, so it exists as an
    // empty track that later edits can fill.
    live->getTrackSet("glow")->addTrack(std::make_unique<TrackInterpolate>("strength"));
    // Lower priorities are drawn first, so with 2 against 5 "logo" starts ahead of "glow".
    live->orderByPriority();
    return live;
}

const char* markerBuffer = "buffer";
// Serves only as an address to compare with and must not be used as a real buffer.
FrameBufferObject* marker() { return reinterpret_cast<FrameBufferObject*>(const_cast<char*>(markerBuffer)); }

// Names other than "buffer" give null, which lets the tests use "nowhere" as an unknown target.
FrameBufferObject* lookup(const std::string& name) { return name == "buffer" ? marker() : nullptr; }

TEST(TrackUpdate, KeyframesChangeInsideTheSameTracks) {
    auto live = liveTracks();
    // Both pointers are taken before the update, so the checks below can show that the objects
    // were changed in place and not replaced.
    TrackInterpolate* radius = live->getTrackSet("glow")->getTrack("radius");
    TrackStartStop* switches = &live->getTrackSet("glow")->getStartStop();
    auto edited = parse("instance glow priority 1\n  start 2 buffer\n  stop 6\n  start 9 nowhere\n  stop 12\n"
                        "  track radius\n    0 linear 3\n    20 linear 5\n  track strength\n    4 hold 2\n"
                        "instance logo priority 7\n  start 4 screen\n  stop 8\n");
    ASSERT_TRUE(TrackUpdate::apply(*edited, *live, lookup));

    EXPECT_EQ(live->getTrackSet("glow")->getTrack("radius"), radius) << "effects keep their track pointers";
    EXPECT_EQ(&live->getTrackSet("glow")->getStartStop(), switches);
    // Time 500 falls on row 10, halfway between the keyframes at rows 0 and 20: 3 + (5 - 3) * 0.5
    // = 4.
    EXPECT_FLOAT_EQ(radius->getValue(500), 4.0f);
    EXPECT_FLOAT_EQ(live->getTrackSet("glow")->getTrack("strength")->getValue(0), 2.0f);
    EXPECT_TRUE(live->getTrackSet("logo")->getTrack("alpha")->getKeyframes().empty()) << "gone from the text";

    const std::vector<StartStopKeyframe>& keys = switches->getKeyframes();
    // Fatal, since keys[2] is read below.
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].target, "buffer");
    EXPECT_EQ(keys[0].targetFbo, marker());
    EXPECT_EQ(keys[2].target, "screen") << "an unknown target draws to the screen, as at load";
    EXPECT_EQ(keys[2].targetFbo, nullptr);
    // The stop row still counts as active: 12 closes the span from 9 to 12, while 7 lies in the
    // gap between 6 and 9.
    EXPECT_TRUE(switches->isActive(12));
    EXPECT_FALSE(switches->isActive(7));

    ASSERT_EQ(live->getDrawingOrder().size(), 2u);
    // The edit gives "glow" 1 and "logo" 7, which reverses the starting order.
    EXPECT_EQ(live->getDrawingOrder()[0]->getName(), "glow") << "the new priorities order the drawing";
    EXPECT_EQ(live->getDrawingOrder()[1]->getName(), "logo");
}

TEST(TrackUpdate, InstancesTheTextLacksAreEmptiedAndNamesTheDemoLacksSkipped) {
    auto live = liveTracks();
    auto edited = parse("instance logo priority 0\n  start 1 screen\n  stop 2\n  track alpha\n    0 linear 1\n"
                        "  track unknown\n    0 linear 9\ninstance stranger priority 0\n  start 0 screen\n  stop 1\n");
    // Names the demo does not have are not an error: apply still succeeds and adds neither sets
    // nor tracks, because no effect would use them.
    ASSERT_TRUE(TrackUpdate::apply(*edited, *live, lookup));
    const TrackSet& glow = *live->getTrackSet("glow");
    EXPECT_TRUE(glow.getStartStop().getKeyframes().empty());
    // "glow" comes first although "logo" has priority 0, so an emptied instance sorts ahead of the
    // lowest priority given in the text.
    EXPECT_EQ(live->getDrawingOrder()[0]->getName(), "glow") << "a missing start/stop track comes first";
    EXPECT_TRUE(glow.getTrack("radius")->getKeyframes().empty());
    EXPECT_EQ(live->getTrackSet("stranger"), nullptr);
    EXPECT_EQ(live->getTrackSet("logo")->getTrack("unknown"), nullptr);
}

TEST(TrackUpdate, StartStopKeyframesThatDoNotAlternateChangeNothing) {
    auto live = liveTracks();
    // Two starts in a row are invalid, while the radius edit beside them is fine on its own.
    auto edited = parse("instance glow priority 0\n  start 0 screen\n  start 5 screen\n  track radius\n    0 linear 7\n");
    CaptureLog out;
    EXPECT_FALSE(TrackUpdate::apply(*edited, *live, lookup));
    // Still 1 and not 7: the switches are checked before anything is written, so a refused update
    // leaves no half-applied state.
    EXPECT_FLOAT_EQ(live->getTrackSet("glow")->getTrack("radius")->getValue(0), 1.0f);
    EXPECT_EQ(live->getTrackSet("glow")->getStartStop().getKeyframes().size(), 2u);
    EXPECT_NE(out.text().find("NOT TAGGED AS A STOP KEYFRAME"), std::string::npos);
}

TEST(TrackUpdate, LayoutsNameInstancesAndTracksOnly) {
    auto a = parse("instance b priority 1\n  track y\n  track x\n    0 linear 1\ninstance a priority 0\n");
    auto b = parse("instance a priority 9\n  start 0 screen\ninstance b priority 3\n  track x\n  track y\n    0 hold 2\n");
    // Instances and tracks come out sorted, whatever their order in the text, and priorities,
    // switches and keyframes are left out. Two texts therefore have equal layouts exactly when
    // they name the same instances and tracks.
    EXPECT_EQ(TrackUpdate::layout(*a), "a\nb\nb:x\nb:y\n");
    EXPECT_EQ(TrackUpdate::layout(*a), TrackUpdate::layout(*b));
    // Lacks only track "y" of "b", which is enough to make the layouts differ.
    auto c = parse("instance a priority 0\ninstance b priority 1\n  track x\n");
    EXPECT_NE(TrackUpdate::layout(*a), TrackUpdate::layout(*c));
}

class TimelineFileTest : public testing::Test {
protected:
    std::string path() const { return (scratch / "timeline.txt").string(); }

    // The file's modification time must differ from the one seen before.
    void rewrite(const std::string& text) {
        scratch.write("timeline.txt", text);
        // Two quick writes could get the same timestamp and the change would go unseen. The added
        // offset grows with each call, 1 second, then 2, then 3, so a later write always ends up
        // with a later time.
        std::filesystem::last_write_time(path(), std::filesystem::last_write_time(path()) + std::chrono::seconds(++bumps));
    }

    // A save of every live key, as an editor that started from `applied`
    // asks for it.
    bool saveLive(TimelineFile& file, const std::string& applied) {
        // The base stands for the text the editor began with, and the live tracks are passed as
        // both the first and third argument. What was refused is not looked at; the tests use the
        // return value and the file's content.
        TrackContainer base;
        EXPECT_TRUE(TimelineParser().parse(applied, base));
        std::vector<std::string> refused;
        return file.save(*live, base, *live, refused);
    }

    ScratchDirectory scratch;
    int bumps = 0;
    // GoogleTest creates a new fixture object for each test, so edits to these tracks do not carry
    // over.
    std::unique_ptr<TrackContainer> live = liveTracks();
};

TEST_F(TimelineFileTest, AppliesAtStartAndAfterEveryChange) {
    rewrite("instance glow priority 0\n  start 0 screen\n  stop 10\n  track radius\n    0 linear 2\n");
    TimelineFile file(path());
    CaptureLog out;
    ASSERT_TRUE(file.start(*live, lookup));
    // Fetched once and used after the reload too, which works because keyframes are replaced
    // inside the same track object.
    TrackInterpolate* radius = live->getTrackSet("glow")->getTrack("radius");
    EXPECT_FLOAT_EQ(radius->getValue(0), 2.0f);

    // The file has not been touched since start, so this poll must neither apply nor log anything.
    file.poll(*live, lookup);
    EXPECT_EQ(out.text().find("reloaded"), std::string::npos) << "nothing changed";
    rewrite("instance glow priority 0\n  start 0 screen\n  stop 10\n  track radius\n    0 linear 6\n");
    file.poll(*live, lookup);
    EXPECT_FLOAT_EQ(radius->getValue(0), 6.0f);
    EXPECT_NE(out.text().find("Timeline '" + path() + "' reloaded"), std::string::npos);
}

TEST_F(TimelineFileTest, ANewTrackNeedsARestartAndABadLineIsReportedOnce) {
    rewrite("instance glow priority 0\n  track radius\n    0 linear 2\n");
    TimelineFile file(path());
    ASSERT_TRUE(file.start(*live, lookup));
    TrackInterpolate* radius = live->getTrackSet("glow")->getTrack("radius");

    CaptureLog out;
    // The live demo already has "strength", yet the text is refused: its layout is compared with
    // that of the text applied before, not with the live tracks.
    rewrite("instance glow priority 0\n  track radius\n    0 linear 3\n  track strength\n    0 linear 1\n");
    file.poll(*live, lookup);
    // The second poll sees the same refused text and has to stay silent; the counts below depend
    // on it.
    file.poll(*live, lookup);
    EXPECT_FLOAT_EQ(radius->getValue(0), 2.0f);
    EXPECT_NE(out.text().find("adds or removes instances or tracks: restart the demo"), std::string::npos);

    rewrite("instance glow priority 0\n  track radius\n    0 sideways 3\n");
    file.poll(*live, lookup);
    file.poll(*live, lookup);
    EXPECT_FLOAT_EQ(radius->getValue(0), 2.0f);
    const std::string log = out.text();
    const size_t first = log.find("not applied: line 3");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("not applied", first + 1), std::string::npos) << "once per change";
    EXPECT_EQ(log.find("restart", log.find("restart") + 1), std::string::npos) << "once per change";

    // Returns to the layout first applied, so following goes on after two refusals without a
    // restart.
    rewrite("instance glow priority 0\n  track radius\n    0 linear 8\n");
    file.poll(*live, lookup);
    EXPECT_FLOAT_EQ(radius->getValue(0), 8.0f);
}

TEST_F(TimelineFileTest, WithoutATextNothingIsFollowed) {
    TimelineFile file(path());
    CaptureLog out;
    EXPECT_FALSE(file.start(*live, lookup));
    // With no text accepted at start, saving is refused as well and does not create the file.
    EXPECT_FALSE(saveLive(file, ""));
    EXPECT_FALSE(std::filesystem::exists(path()));
    EXPECT_FLOAT_EQ(live->getTrackSet("glow")->getTrack("radius")->getValue(0), 1.0f);
}

TEST_F(TimelineFileTest, SavingKeepsTheSwitchesAndWritesTheLiveValues) {
    const std::string applied = "# edited by hand\ninstance glow priority 3\n  start 0 buffer\n  stop 10\n"
                                "  track radius\n    0 linear 2\ninstance logo priority 1\n  start 4\n  stop 8\n";
    rewrite(applied);
    TimelineFile file(path());
    ASSERT_TRUE(file.start(*live, lookup));
    TrackSet& glow = *live->getTrackSet("glow");
    // Changes the live tracks directly, as an editor would, so the values now differ from those in
    // the file.
    glow.getTrack("radius")->replaceKeyframes({{0, 1.5f, Hold}, {40, 2.5f, Quadratic}});
    glow.getTrack("strength")->addKeyframe({8, 0.25f, EaseIn});
    CaptureLog out;
    ASSERT_TRUE(saveLive(file, applied));
    // Comment, priorities and switch lines stay as typed, even the "start 4" without a target;
    // only value keyframes are rewritten. "strength" gains a block because it now has a keyframe,
    // while "alpha", empty since the text was applied, gets none.
    EXPECT_EQ(ScratchDirectory::read(path()),
              "# edited by hand\n"
              "instance glow priority 3\n"
              "  start 0 buffer\n"
              "  stop 10\n"
              "  track radius\n"
              "    0 hold 1.5\n"
              "    40 quadratic 2.5\n"
              "  track strength\n"
              "    8 easein 0.25\n"
              "instance logo priority 1\n"
              "  start 4\n"
              "  stop 8\n");
    // The save added a track to the text, which would count as a layout change if the file did not
    // take its own output as already applied.
    file.poll(*live, lookup);
    EXPECT_EQ(out.text().find("restart"), std::string::npos) << "the saved text is the one applied";
}

TEST_F(TimelineFileTest, ATextThatDoesNotParseIsNotOverwritten) {
    rewrite("instance glow priority 0\n");
    TimelineFile file(path());
    ASSERT_TRUE(file.start(*live, lookup));
    // Breaks the file after it was applied, as a half-finished edit by hand would. The save must
    // fail and leave that edit in place.
    rewrite("instance glow priority zero\n");
    CaptureLog out;
    EXPECT_FALSE(saveLive(file, "instance glow priority 0\n"));
    EXPECT_EQ(ScratchDirectory::read(path()), "instance glow priority zero\n");
}

}  // namespace
