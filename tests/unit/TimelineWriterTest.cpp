// Saving keys into a hand-written timeline: only the lines of keyframes that
// changed change; comments, spacing and order stay.
#include "../support/ParsedTimeline.h"
#include "time/TimelineParser.h"
#include "time/TimelineWriter.h"
#include "time/TrackContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The oddities are deliberate: tabs in one block and spaces in the other, row 40 above row 0, a
// track without keys, and a comment after the last key. 0.30000001 reads as the same float as 0.3,
// so a line rewritten needlessly could lose its digits.
const std::string handWritten =
    "# The show, section by section\n"
    "instance intro priority 2   # drawn last\n"
    "\tstart 0 screen\n"
    "\tstop 40\n"
    "\ttrack alpha\n"
    "\t\t40 hold 1      # fully in\n"
    "\t\t0   easein 0\n"
    "\ttrack size\n"
    "\n"
    "# the arena\n"
    "instance arena priority 0\n"
    "  track cam\n"
    "    10 linear 0.30000001\n"
    "    20 quadratic 2\n"
    "  # more to come\n"
    "\n"
    "# end of the show\n";

// Both lookups are dereferenced unchecked, so the instance and the track must already exist.
TrackInterpolate& track(TrackContainer& tracks, const char* instance, const char* name) {
    return *tracks.getTrackSet(instance)->getTrack(name);
}

// Uses EXPECT because an ASSERT cannot leave a function that returns a value; after a failed merge
// the caller still compares the text.
std::string merged(const TrackContainer& values, const std::string& text = handWritten) {
    TimelineWriter writer;
    EXPECT_TRUE(writer.merge(text, values)) << writer.getError();
    return writer.getText();
}

// Works on its own copy and changes the first match, so the piece has to be unique in the text. A
// missing piece is reported, and replace() then throws because the position is out of range.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// Beyond the sample, this covers a last line without a line end, which must not gain one, and CRLF
// lines, which must not lose their carriage returns.
TEST(TimelineWriterTest, TheTextsOwnKeysGiveTheTextByteForByte) {
    EXPECT_EQ(merged(*parsedTimeline(handWritten)), handWritten);
    const std::string noLastLineEnd = "instance a priority 0\n  track x\n    0 linear 1";
    EXPECT_EQ(merged(*parsedTimeline(noLastLineEnd), noLastLineEnd), noLastLineEnd);
    const std::string windowsLines = "instance a priority 0\r\n  track x\r\n    0 linear 1 # one\r\n";
    EXPECT_EQ(merged(*parsedTimeline(windowsLines), windowsLines), windowsLines);
}

// Row 15 goes between 10 and 20, and 99 after 20 but above the block's closing comment, both
// indented like the keys around them. The track size has no key to copy from, so its first one
// takes the track line's tab plus two spaces.
TEST(TimelineWriterTest, ANewKeyIsOneLineInRowOrderAndNoLineGoes) {
    auto tracks = parsedTimeline(handWritten);
    track(*tracks, "arena", "cam").addKeyframe({15, 0.5f, Hold});
    track(*tracks, "arena", "cam").addKeyframe({99, 4.0f, Linear});
    track(*tracks, "intro", "size").addKeyframe({5, 2.0f, EaseOut});
    std::string expected =
        replaced(handWritten, "    20 quadratic 2\n", "    15 hold 0.5\n    20 quadratic 2\n    99 linear 4\n");
    expected = replaced(expected, "\ttrack size\n", "\ttrack size\n\t  5 easeout 2\n");
    EXPECT_EQ(merged(*tracks), expected);
}

// Adding a key at row 40, which is taken, replaces it. Its line changes up to the value, while the
// spaces and the comment behind stay, and so does its place above row 0. The deleted row 10 takes
// its whole line along.
TEST(TimelineWriterTest, AChangedKeyIsRewrittenInPlaceAndADeletedOneLosesItsLine) {
    auto tracks = parsedTimeline(handWritten);
    track(*tracks, "intro", "alpha").addKeyframe({40, 0.75f, Linear});
    track(*tracks, "arena", "cam").removeKeyframe(10);
    std::string expected =
        replaced(handWritten, "\t\t40 hold 1      # fully in\n", "\t\t40 linear 0.75      # fully in\n");
    expected = replaced(expected, "    10 linear 0.30000001\n", "");
    EXPECT_EQ(merged(*tracks), expected);
}

// The new track goes right behind the block's last key, above the comment that follows it; the new
// instance goes behind the text's last line, after a blank one. The tracks unused and empty hold
// no keys and so get no line.
TEST(TimelineWriterTest, NewTracksEndTheirInstancesBlockAndNewInstancesTheText) {
    auto tracks = parsedTimeline(handWritten);
    auto glow = std::make_unique<TrackSet>("glow");
    glow->getStartStop().setPriority(5);
    glow->addTrack(std::make_unique<TrackInterpolate>("radius"));
    glow->addTrack(std::make_unique<TrackInterpolate>("unused"));
    glow->getTrack("radius")->addKeyframe({0, 1.5f, Linear});
    tracks->addTrackSet(std::move(glow));
    tracks->getTrackSet("arena")->addTrack(std::make_unique<TrackInterpolate>("fov"));
    track(*tracks, "arena", "fov").addKeyframe({3, 60.0f, Hold});
    tracks->getTrackSet("arena")->addTrack(std::make_unique<TrackInterpolate>("empty"));
    std::string expected =
        replaced(handWritten, "    20 quadratic 2\n", "    20 quadratic 2\n  track fov\n    3 hold 60\n");
    expected += "\ninstance glow priority 5\n  track radius\n    0 linear 1.5\n";
    EXPECT_EQ(merged(*tracks), expected);
}

// A '#' starts a comment and a blank separates words, so such names would not read back. The table
// refuses a '.' in an instance name; track names such as pos.y may hold one.
TEST(TimelineWriterTest, NamesTheTimelineCannotHoldAreRefusedByName) {
    const struct {
        const char* instance;
        const char* track;
        const char* error;
    } cases[] = {
        {"glow.main", "radius", "instance 'glow.main' holds a '.', which the timeline cannot hold"},
        {"glow main", "radius", "instance 'glow main' holds a blank, which the timeline cannot hold"},
        {"glow#2", "radius", "instance 'glow#2' holds a '#', which the timeline cannot hold"},
        {"intro", "two words", "track 'two words' of instance 'intro' holds a blank, which the timeline cannot hold"},
    };
    for (const auto& c : cases) {
        auto tracks = parsedTimeline(handWritten);
        if (!tracks->getTrackSet(c.instance)) tracks->addTrackSet(std::make_unique<TrackSet>(c.instance));
        tracks->getTrackSet(c.instance)->addTrack(std::make_unique<TrackInterpolate>(c.track));
        // The key matters: a track without keys is not written, so its name would not have to fit
        // the timeline.
        track(*tracks, c.instance, c.track).addKeyframe({0, 1.0f, Linear});
        TimelineWriter writer;
        EXPECT_FALSE(writer.merge(handWritten, *tracks));
        EXPECT_EQ(writer.getError(), c.error);
    }
}

}  // namespace
