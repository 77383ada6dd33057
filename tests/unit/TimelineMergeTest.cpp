// The editor's keys merged into a hand-written timeline as version control
// merges three versions: the keys the editor started from, the file on disk
// and the editor's keys. Named cases, then a model over thousands of random
// ones.
#include "../support/MergeModel.h"
#include "../support/ParsedTimeline.h"
#include "time/TimelineMerge.h"
#include "time/TimelineParser.h"
#include "time/TrackContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

namespace {

// Where an instance gains a track and its last track gains a key after its
// last one, both go to the end of the block: the key must stay with its own
// track, whatever order the tracks come in.
TEST(TimelineMergeTest, ANewKeyStaysUnderItsTrackWhenATrackIsAddedAfterIt) {
    // Each text serves as both base and file, so what theirs adds counts as the editor's alone and
    // nothing can conflict. In the last case the appended instance gets priority -1, although
    // theirs gives it 0.
    const struct {
        const char* label;
        const char* text;
        const char* theirs;
        const char* merged;
    } cases[] = {
        {"the issue's document: pos.y is new, size.y gets a key after its last",
         "instance varkona priority 0\n  track size.y\n    0 linear 0\n",
         "instance varkona priority 0\n  track pos.y\n    5 linear 2\n  track size.y\n    0 linear 0\n    7 linear 3\n",
         "instance varkona priority 0\n  track size.y\n    0 linear 0\n    7 linear 3\n  track pos.y\n    5 linear 2\n"},
        {"the same in an instance in the middle of the file",
         "instance a priority 0\n  track y\n    0 hold 1\n\ninstance b priority 1\n  track y\n",
         "instance a priority 0\n  track x\n    3 linear 1\n  track y\n    0 hold 1\n    9 hold 2\n",
         "instance a priority 0\n  track y\n    0 hold 1\n    9 hold 2\n  track x\n    3 linear 1\n\n"
         "instance b priority 1\n  track y\n"},
        {"a new instance after the last one, which gains a track and a key",
         "instance z priority 0\n  track y\n    0 hold 1\n",
         "instance a priority 0\n  track x\n    1 linear 5\ninstance z priority 0\n  track x\n    2 linear 6\n"
         "  track y\n    0 hold 1\n    4 hold 7\n",
         "instance z priority 0\n  track y\n    0 hold 1\n    4 hold 7\n  track x\n    2 linear 6\n\n"
         "instance a priority -1\n  track x\n    1 linear 5\n"},
    };
    for (const auto& c : cases) {
        const auto base = parsedTimeline(c.text);
        TimelineMerge merge;
        ASSERT_TRUE(merge.merge(c.text, base.get(), *parsedTimeline(c.theirs))) << merge.getError();
        EXPECT_EQ(merge.getText(), c.merged) << c.label;
        EXPECT_TRUE(merge.getConflicts().empty()) << c.label;
    }
}

// The file's side of the merge: it differs from the editor's base below in one key, 800 hold 6 for
// 800 hold 4, and in two comments that a merge has to carry through.
const std::string handWritten =
    "# arena\n"
    "instance arena priority 0\n"
    "  track cam\n"
    "    0 linear 1\n"
    "    800 hold 6   # changed by hand\n"
    "  track fov\n"
    "    0 linear 40\n";

// The editor's document still holds 800 hold 4, as exported.
const std::string exported =
    "instance arena priority 0\n  track cam\n    0 linear 1\n    800 hold 4\n  track fov\n    0 linear 40\n";

// Each key is judged against the base. Row 800 is 4 in base and theirs but 6 in the file, so 6
// stays; fov row 0 is 40 in base and file but 45 in theirs, so 45 is taken. The changed count is 1
// because the hand edit is no change to the file.
TEST(TimelineMergeTest, AHandEditTheEditorDidNotTouchIsKept) {
    const auto base = parsedTimeline(exported);
    const auto theirs = parsedTimeline("instance arena priority 0\n  track cam\n    0 linear 1\n    800 hold 4\n"
                               "  track fov\n    0 linear 45\n");
    TimelineMerge merge;
    ASSERT_TRUE(merge.merge(handWritten, base.get(), *theirs));
    EXPECT_EQ(merge.getText(), "# arena\ninstance arena priority 0\n  track cam\n    0 linear 1\n"
                               "    800 hold 6   # changed by hand\n  track fov\n    0 linear 45\n");
    EXPECT_EQ(merge.getCounts().changed, 1u);
    EXPECT_TRUE(merge.getConflicts().empty());
}

// Row 800 went from 4 to 5 in the editor and to 6 in the file, so neither wins. Row 0 went from 1
// to 2 in the editor alone and could merge, but a conflict refuses the whole track rather than
// leave a mix of both sides.
TEST(TimelineMergeTest, AKeyChangedOnBothSidesRefusesItsTrackInOneLineAndKeepsTheFile) {
    const auto base = parsedTimeline(exported);
    const auto theirs = parsedTimeline("instance arena priority 0\n  track cam\n    0 linear 2\n    800 hold 5\n"
                               "  track fov\n    0 linear 45\n");
    TimelineMerge merge;
    // A conflict is no failure: merge() still returns true, and a caller has to look at
    // getConflicts() or getRefused() to learn of it.
    ASSERT_TRUE(merge.merge(handWritten, base.get(), *theirs));
    ASSERT_EQ(merge.getConflicts().size(), 1u);
    EXPECT_EQ(merge.getConflicts()[0],
              "'arena:cam' refused at row 800: the editor has 800 hold 5, the file 800 hold 6, and both changed it");
    EXPECT_EQ(merge.getRefused(), std::vector<std::string>{"arena:cam"});
    EXPECT_NE(merge.getText().find("    0 linear 1\n    800 hold 6   # changed by hand\n"), std::string::npos)
        << "the whole track keeps the file's keys, row 0 too";
    EXPECT_NE(merge.getText().find("    0 linear 45\n"), std::string::npos) << "other tracks are merged";
}

// With a null base a difference cannot be put down to either side, so cam is refused for its row
// 800, while fov has the same key on both sides and needs no change.
TEST(TimelineMergeTest, WithoutABaseOnlyTracksThatMatchTheFileAreTaken) {
    const auto theirs = parsedTimeline("instance arena priority 0\n  track cam\n    0 linear 1\n    800 hold 4\n"
                               "  track fov\n    0 linear 40\n");
    TimelineMerge merge;
    ASSERT_TRUE(merge.merge(handWritten, nullptr, *theirs));
    EXPECT_EQ(merge.getText(), handWritten);
    ASSERT_EQ(merge.getConflicts().size(), 1u);
    EXPECT_EQ(merge.getConflicts()[0], "'arena:cam' refused at row 800: the editor has 800 hold 4, the file 800 hold "
                                       "6, and there is no base to tell which changed");
}

// The editor linked without the document shows the track empty: its one key
// joins the timeline's 40, it does not replace them.
TEST(TimelineMergeTest, AKeyTypedIntoATrackTheEditorShowedEmptyAddsToTheFilesKeys) {
    std::string text = "instance arena priority 0\n  track cam.anim\n";
    for (int row = 0; row < 40; ++row) text += "    " + std::to_string(row * 10) + " linear 1\n";
    // Empty is not the same as null: it says the editor started from no keys, so the file's 40
    // count as the file's additions, not as the editor's deletions. Row 5 falls between rows 0 and
    // 10 and collides with neither.
    TrackContainer empty;
    const auto theirs = parsedTimeline("instance arena priority 0\n  track cam.anim\n    5 hold 2\n");
    TimelineMerge merge;
    ASSERT_TRUE(merge.merge(text, &empty, *theirs));
    EXPECT_EQ(merge.getOurs().getTrackSet("arena")->getTrack("cam.anim")->getKeyframes().size(), 40u);
    EXPECT_EQ(merge.getMerged().getTrackSet("arena")->getTrack("cam.anim")->getKeyframes().size(), 41u);
    EXPECT_EQ(merge.getCounts().added, 1u);
    EXPECT_EQ(merge.getCounts().removed, 0u);
}

// The seed is fixed so that a failing case comes back on the next run; another standard library
// may map the same engine output to different picks.
TEST(TimelineMergeTest, HoldsForThousandsOfRandomCasesAgainstAModel) {
    std::mt19937 random(30);
    // Picks from 0 to n - 1, so n must be at least 1: for 0 the unsigned n - 1 would wrap to
    // 4294967295.
    const merge_model::Pick pick = [&random](uint32_t n) {
        return std::uniform_int_distribution<uint32_t>(0, n - 1)(random);
    };
    int conflicts = 0;
    int appended = 0;
    for (int i = 0; i < 3000; ++i) {
        const merge_model::Case c = merge_model::randomCase(pick);
        const std::string problem = merge_model::check(c);
        ASSERT_EQ(problem, "") << "case " << i << ":\n" << c.text;
        // Merged again to count what the case reached. The containers passed in are temporaries
        // that die at the end of the call's statement.
        TimelineMerge merge;
        merge.merge(c.text, c.hasBase ? merge_model::containerOf(c.base).get() : nullptr,
                    *merge_model::containerOf(c.theirs));
        // Cases without a base are left out: there a plain difference is refused too, which says
        // nothing about keys changed on both sides.
        conflicts += c.hasBase && !merge.getConflicts().empty() ? 1 : 0;
        appended += c.textInstances.size() < merge_model::instanceNames().size() ? 1 : 0;
    }
    EXPECT_GT(conflicts, 100) << "the cases reach keys changed on both sides";
    EXPECT_GT(appended, 1000) << "the cases reach new instances";
}

}  // namespace
