// Replacing a timeline file whole: through the link, never half-written.
#include "../support/ScratchDirectory.h"
#include "time/TimelineSave.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace {

TEST(TimelineSaveTest, ReplacesTheRealFileBehindTheLinkAndKeepsItsPermissions) {
    ScratchDirectory scratch;
    const auto real = scratch.write("sources/timeline.txt", "instance a priority 0\n");
    std::filesystem::permissions(real, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    std::filesystem::create_directories(scratch / "dev");
    std::filesystem::create_symlink(real, scratch / "dev/timeline.txt");
    TimelineSave save;
    ASSERT_TRUE(save.write((scratch / "dev/timeline.txt").string(), "instance b priority 1\n")) << save.getError();
    EXPECT_TRUE(std::filesystem::is_symlink(scratch / "dev/timeline.txt"));
    EXPECT_EQ(ScratchDirectory::read(real), "instance b priority 1\n");
    EXPECT_EQ(std::filesystem::status(real).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch / "sources"), {}), 1) << "no file left over";
}

TEST(TimelineSaveTest, TextThatDoesNotParseIsNotWritten) {
    ScratchDirectory scratch;
    const auto file = scratch.write("timeline.txt", "instance a priority 0\n");
    TimelineSave save;
    EXPECT_FALSE(save.write(file.string(), "instance a priority x\n"));
    EXPECT_EQ(save.getError(), "the text to write does not parse (line 1: priority 'x' is not a 32-bit integer)");
    EXPECT_EQ(ScratchDirectory::read(file), "instance a priority 0\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), {}), 1) << "no file left over";
}

TEST(TimelineSaveTest, AMissingFileIsAMessage) {
    ScratchDirectory scratch;
    TimelineSave save;
    EXPECT_FALSE(save.write((scratch / "none.txt").string(), "instance a priority 0\n"));
    EXPECT_NE(save.getError().find("cannot find"), std::string::npos) << save.getError();
}

}  // namespace
