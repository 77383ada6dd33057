/*
 * Checks a track whose start and stop keyframes mark the rows on which something is active and the
 * target it draws to. Small helpers build the keys and the track, and tables of cases then put
 * questions to it: whether a row is active, which keyframe and buffer apply, whether starts and
 * stops alternate, and which keys a range of rows collects. An interval includes both its start
 * row and its stop row, and its target comes from the start key. Validation reports through the
 * log as well as by its result, so its output is captured and compared.
 */
#include "time/TrackStartStop.h"

#include "../support/CaptureLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

char fboMarker;
// Just an address to compare with. No FrameBufferObject lives there, so the pointer must not be
// dereferenced.
FrameBufferObject* const fakeFbo = reinterpret_cast<FrameBufferObject*>(&fboMarker);

// By default the key draws to the screen and carries no buffer. The target name and the buffer
// pointer are separate fields, so a case can set a name and leave the pointer null.
StartStopKeyframe start(uint32_t row, const std::string& target = "screen", FrameBufferObject* fbo = nullptr) {
    return {row, StartKeyframe, target, fbo};
}

StartStopKeyframe stop(uint32_t row) { return {row, StopKeyframe, "screen", nullptr}; }

TrackStartStop makeTrack(const std::vector<StartStopKeyframe>& keyframes) {
    TrackStartStop track(0);
    for (const StartStopKeyframe& k : keyframes) track.addKeyframe(k);
    return track;
}

std::vector<uint32_t> rowsOf(const std::vector<StartStopKeyframe>& keyframes) {
    std::vector<uint32_t> rows;
    for (const StartStopKeyframe& k : keyframes) rows.push_back(k.row);
    return rows;
}

}  // namespace

// What the track should answer for one row; fbo tells whether the buffer is fakeFbo or null.
struct ActivityCase {
    uint32_t row;
    bool active;
    const char* target;  // the applying keyframe's target; none outside an interval
    bool fbo;
};

class StartStopActivity : public testing::TestWithParam<ActivityCase> {};

// start 10 (screen), stop 20, start 30 into F, stop 40, start 50 with no stop.
TEST_P(StartStopActivity, ActivityAndTarget) {
    const TrackStartStop track = makeTrack({start(10), stop(20), start(30, "F", fakeFbo), stop(40), start(50, "G")});
    const ActivityCase& c = GetParam();
    EXPECT_EQ(track.isActive(c.row), c.active);
    const StartStopKeyframe* keyframe = track.targetKeyframeAt(c.row);
    if (c.target) {
        // ASSERT rather than EXPECT, since the next line reads through the pointer.
        ASSERT_NE(keyframe, nullptr);
        EXPECT_EQ(keyframe->target, c.target);
    } else {
        EXPECT_EQ(keyframe, nullptr);
    }
    // Null has more than one meaning here: no interval covers the row, or the start key that
    // applies has no buffer, as with screen and G.
    EXPECT_EQ(track.targetAt(c.row), c.fbo ? fakeFbo : nullptr);
}

// Each interval is probed at its edges. Row 20 is still active and row 21 is not; row 40 still
// gives F although the stop key there says screen. The start at 50 has no stop after it, so it is
// active on its own row alone, and row 51 is not.
INSTANTIATE_TEST_SUITE_P(Cases, StartStopActivity,
                         testing::Values(ActivityCase{0, false, nullptr, false}, ActivityCase{9, false, nullptr, false},
                                         ActivityCase{10, true, "screen", false},
                                         ActivityCase{15, true, "screen", false},
                                         ActivityCase{20, true, "screen", false},
                                         ActivityCase{21, false, nullptr, false},
                                         ActivityCase{25, false, nullptr, false}, ActivityCase{30, true, "F", true},
                                         ActivityCase{35, true, "F", true}, ActivityCase{40, true, "F", true},
                                         ActivityCase{41, false, nullptr, false}, ActivityCase{50, true, "G", false},
                                         ActivityCase{51, false, nullptr, false}));

TEST(StartStopActivity, EmptyTrackIsNeverActive) {
    const TrackStartStop track(-1);
    EXPECT_FALSE(track.isActive(0));
    EXPECT_EQ(track.targetAt(0), nullptr);
    // No keys at all counts as consistent.
    EXPECT_TRUE(track.validate());
}

TEST(StartStopActivity, OtherKindsCountAsStops) {
    // Kind 2 is neither start nor stop, yet it closes the interval: were it ignored, the start
    // would have no end and row 15 would be inactive. Validation is stricter and rejects the same
    // kind.
    const TrackStartStop track = makeTrack({start(10, "F", fakeFbo), {20, 2, "screen", nullptr}});
    EXPECT_TRUE(track.isActive(15));
    EXPECT_EQ(track.targetAt(20), fakeFbo);
}

struct ValidateCase {
    std::vector<StartStopKeyframe> keyframes;
    bool valid;
    std::string output;
};

class StartStopValidate : public testing::TestWithParam<ValidateCase> {};

TEST_P(StartStopValidate, ReportsTheFirstBrokenKeyframe) {
    const TrackStartStop track = makeTrack(GetParam().keyframes);
    // Opened once the track is built, so it holds what validate writes and nothing from adding the
    // keys.
    CaptureLog captured;
    EXPECT_EQ(track.validate(), GetParam().valid);
    EXPECT_EQ(captured.take(), GetParam().output);
}

// Keys must alternate, beginning with a start, and a last start without a stop is allowed. With
// stop 3 and start 7 the very first key is wrong: two lines are written for row 3 and none for row
// 7, as checking ends at the first break. In the output type 1 is a start and 0 a stop.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartStopValidate,
    testing::Values(ValidateCase{{}, true, ""}, ValidateCase{{start(1), stop(2), start(5), stop(9)}, true, ""},
                    ValidateCase{{start(1), stop(2), start(5)}, true, ""},
                    ValidateCase{{start(10), start(20)},
                                 false,
                                 "--> row = 20, row=20, type = 1\n"
                                 "--> PREVIOUS LINE IS CORRUPT BECAUSE IT'S NOT TAGGED AS A STOP KEYFRAME!\n"},
                    ValidateCase{{stop(3), start(7)},
                                 false,
                                 "--> row = 3, row=3, type = 0\n"
                                 "--> PREVIOUS LINE IS CORRUPT BECAUSE IT'S NOT TAGGED AS A START KEYFRAME!\n"},
                    ValidateCase{{start(1), {4, 2, "screen", nullptr}},
                                 false,
                                 "--> row = 4, row=4, type = 2\n"
                                 "--> PREVIOUS LINE IS CORRUPT BECAUSE IT'S NOT TAGGED AS A STOP KEYFRAME!\n"}));

struct StartStopCollectCase {
    uint32_t from;
    uint32_t to;
    std::vector<uint32_t> rows;
};

class StartStopCollect : public testing::TestWithParam<StartStopCollectCase> {};

// start 10, stop 20, start 30, stop 40.
TEST_P(StartStopCollect, WidensToWholeIntervals) {
    const TrackStartStop track = makeTrack({start(10), stop(20), start(30), stop(40)});
    std::vector<StartStopKeyframe> list;
    track.collectKeyframes(GetParam().from, GetParam().to, list);
    EXPECT_EQ(rowsOf(list), GetParam().rows);
}

// A key inside the range brings its partner along, so a collected interval is complete. From 18 to
// 25 only the stop at 20 is inside, and the start at 10 comes with it; from 0 to 30 the start at
// 30 brings in the stop at 40. The gap from 21 to 25 holds no key and gives nothing.
INSTANTIATE_TEST_SUITE_P(Cases, StartStopCollect,
                         testing::Values(StartStopCollectCase{15, 35, {10, 20, 30, 40}},
                                         StartStopCollectCase{10, 20, {10, 20}}, StartStopCollectCase{18, 25, {10, 20}},
                                         StartStopCollectCase{21, 25, {}}, StartStopCollectCase{0, 5, {}},
                                         StartStopCollectCase{45, 50, {}},
                                         StartStopCollectCase{0, 30, {10, 20, 30, 40}}));

// Both keys lie in the range but neither has a partner: no start comes before the stop at 5, and
// no stop follows the start at 10.
TEST(StartStopCollect, AStopWithNothingBeforeItCollectsNothing) {
    const TrackStartStop track = makeTrack({stop(5), start(10)});
    std::vector<StartStopKeyframe> list;
    track.collectKeyframes(0, 20, list);
    EXPECT_TRUE(list.empty());
}
