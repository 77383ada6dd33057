// An editor's keys reach the timeline file through one read, merge and save:
// what each outcome leaves on disk, and the saved text handed back parsed.
#include "../support/ParsedTimeline.h"
#include "../support/ScratchDirectory.h"
#include "time/TimelineMergeSave.h"
#include "time/TimelineParser.h"
#include "time/TrackContainer.h"
#include "time/TrackSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Result = TimelineMergeSave::Result;

const std::string onDisk = "# by hand\ninstance glow priority 0\n  track radius\n    0 linear 1\n";

TEST(TimelineMergeSaveTest, WritesTheMergedTextAndHandsBackItsTracks) {
    ScratchDirectory scratch;
    const auto path = scratch.write("timeline.txt", onDisk).string();
    const auto base = parsedTimeline(onDisk);
    const auto theirs = parsedTimeline("instance glow priority 0\n  track radius\n    0 linear 1\n    50 hold 3\n");
    TimelineMergeSave file;
    ASSERT_TRUE(file.read(path)) << file.getError();
    ASSERT_EQ(file.save(base.get(), *theirs), Result::Written) << file.getError();
    EXPECT_EQ(ScratchDirectory::read(path), onDisk + "    50 hold 3\n");
    EXPECT_EQ(file.getMerge().getCounts().added, 1u);
    const std::unique_ptr<TrackContainer> saved = file.takeSaved();
    ASSERT_TRUE(saved && saved->getTrackSet("glow"));
    EXPECT_EQ(saved->getTrackSet("glow")->getTrack("radius")->getKeyframes().size(), 2u);
}

// Each way a save can end short of writing, and what the file holds then.
TEST(TimelineMergeSaveTest, EveryOutcomeButAWriteLeavesTheFileAsItWas) {
    const std::string theirsText = "instance glow priority 0\n  track radius\n    0 linear 4\n";
    const struct {
        const char* name;
        std::string file;         // what the timeline holds when it is read
        std::string changedTo;    // written over it between the read and the save
        std::string theirs;
        Result result;
    } cases[] = {
        {"nothing new", onDisk, "", "instance glow priority 0\n  track radius\n    0 linear 1\n", Result::Unchanged},
        {"text that does not parse", "instance glow priority x\n", "", theirsText, Result::NotMerged},
        {"changed on disk since the read", onDisk, onDisk + "# later\n", theirsText, Result::NotWritten},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        const auto path = scratch.write("timeline.txt", c.file).string();
        const auto base = parsedTimeline(onDisk);
        const auto theirs = parsedTimeline(c.theirs);
        TimelineMergeSave file;
        ASSERT_TRUE(file.read(path)) << file.getError();
        if (!c.changedTo.empty()) scratch.write("timeline.txt", c.changedTo);
        EXPECT_EQ(file.save(base.get(), *theirs), c.result);
        EXPECT_EQ(ScratchDirectory::read(path), c.changedTo.empty() ? c.file : c.changedTo);
        EXPECT_EQ(file.getError().empty(), c.result == Result::Unchanged) << file.getError();
        EXPECT_EQ(file.takeSaved(), nullptr);
    }
}

TEST(TimelineMergeSaveTest, AMissingFileIsNotRead) {
    ScratchDirectory scratch;
    TimelineMergeSave file;
    EXPECT_FALSE(file.read((scratch / "none.txt").string()));
    EXPECT_FALSE(file.getError().empty());
}

}  // namespace
