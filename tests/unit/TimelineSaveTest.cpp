// Replacing a timeline file whole: through the link, never half-written.
#include "../support/ScratchDirectory.h"
#include "time/TimelineSave.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// A rename onto the link's own path would replace the link with a plain file and leave the real
// one stale, so the save has to work on the link's target. The permissions are 0640, and the new
// file has to be given them because a rename brings its own mode along.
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
    // Counts the folder's entries, since a default-made iterator is the end: one entry means that
    // no temporary file stayed beside the timeline.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch / "sources"), {}), 1) << "no file left over";
}

// The text is parsed before the file is replaced, so a bad one costs nothing on disk. The parser's
// own message, with its line number, is passed on in brackets.
TEST(TimelineSaveTest, TextThatDoesNotParseIsNotWritten) {
    ScratchDirectory scratch;
    const auto file = scratch.write("timeline.txt", "instance a priority 0\n");
    TimelineSave save;
    EXPECT_FALSE(save.write(file.string(), "instance a priority x\n"));
    EXPECT_EQ(save.getError(), "the text to write does not parse (line 1: priority 'x' is not a 32-bit integer)");
    EXPECT_EQ(ScratchDirectory::read(file), "instance a priority 0\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), {}), 1) << "no file left over";
}

// A save replaces a file that is there; it does not create one at a mistyped path.
TEST(TimelineSaveTest, AMissingFileIsAMessage) {
    ScratchDirectory scratch;
    TimelineSave save;
    EXPECT_FALSE(save.write((scratch / "none.txt").string(), "instance a priority 0\n"));
    EXPECT_NE(save.getError().find("cannot find"), std::string::npos) << save.getError();
}

// A device, a FIFO or a folder at the timeline's path is refused after a
// stat: never opened for writing (root would replace /dev/null with a file),
// never blocked on (a FIFO without a writer).
TEST(TimelineSaveTest, OnlyARegularFileIsReadOrReplaced) {
    ScratchDirectory scratch;
    // Opening a FIFO for reading blocks until a writer comes, so a check made after the open would
    // hang the test here instead of failing it.
    ASSERT_EQ(mkfifo((scratch / "fifo.txt").c_str(), 0644), 0);
    // A link, so the kind that counts is that of the target: judged by itself the entry would be a
    // symlink, not a device.
    std::filesystem::create_symlink("/dev/null", scratch / "device.txt");
    std::filesystem::create_directories(scratch / "folder.txt");
    const struct {
        const char* name;
        const char* problem;
    } cases[] = {
        {"fifo.txt", "is a FIFO, not a timeline file"},
        {"device.txt", "is a device or special file, not a timeline file"},
        {"folder.txt", "is a folder, not a timeline file"},
    };
    for (const auto& c : cases) {
        const std::string path = (scratch / c.name).string();
        std::string text;
        TimelineSave::Stamp stamp;
        std::string problem;
        // Reading and writing are tried in turn because both must refuse with the same words;
        // read() gives them bare, while write() puts them inside a longer message.
        EXPECT_FALSE(TimelineSave::read(path, text, stamp, problem)) << c.name;
        EXPECT_EQ(problem, c.problem);
        TimelineSave save;
        EXPECT_FALSE(save.write(path, "instance a priority 0\n")) << c.name;
        EXPECT_NE(save.getError().find(c.problem), std::string::npos) << save.getError();
    }
    EXPECT_TRUE(std::filesystem::is_fifo(scratch / "fifo.txt"));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), {}), 3) << "no file left over";
}

// A rename needs write permission on the folder, not on the file it replaces, so the file's mode
// would not stop the save. It has to be looked at explicitly.
TEST(TimelineSaveTest, AReadOnlyFileIsRefused) {
    ScratchDirectory scratch;
    const auto file = scratch.write("timeline.txt", "instance a priority 0\n");
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    TimelineSave save;
    EXPECT_FALSE(save.write(file.string(), "instance b priority 0\n"));
    EXPECT_EQ(save.getError(), "'" + file.string() + "' is read-only");
    EXPECT_EQ(ScratchDirectory::read(file), "instance a priority 0\n");
}

// Another program saves the file at the worst moments. Just before the
// rename: the save gives way. Just after it: the stamp of what we wrote is
// not the file's, so the demo sees a change it has not taken.
TEST(TimelineSaveTest, AnEditBetweenTheReadAndTheRenameIsNeverReplaced) {
    ScratchDirectory scratch;
    const auto file = scratch.write("timeline.txt", "instance a priority 0\n");
    std::string text;
    TimelineSave::Stamp read;
    std::string problem;
    ASSERT_TRUE(TimelineSave::read(file.string(), text, read, problem));
    // File times advance in coarse ticks; the pause keeps the hand edit from sharing its
    // modification time with the text that was read.
    usleep(20000);
    // The hook is static and outlives this test, while the lambda refers to its locals, so it must
    // be cleared as soon as write() returns.
    TimelineSave::beforeRename = [&] { scratch.write("timeline.txt", "instance a priority 7  # by hand\n"); };
    TimelineSave save;
    // Passing the stamp of the read ties the save to that text: once the file no longer matches
    // it, write() gives up before the rename and removes what it had prepared.
    const bool saved = save.write(file.string(), "instance a priority 1\n", &read);
    TimelineSave::beforeRename = nullptr;
    EXPECT_FALSE(saved);
    EXPECT_EQ(save.getError(), "'" + file.string() + "' changed on disk while it was being saved");
    EXPECT_EQ(ScratchDirectory::read(file), "instance a priority 7  # by hand\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), {}), 1) << "no file left over";
}

// The text written is 22 bytes and the later edit 23. A stamp taken from the path after the rename
// could describe the edit, and a reader comparing stamps would then miss it.
TEST(TimelineSaveTest, TheNewStampIsThatOfTheTextWritten) {
    ScratchDirectory scratch;
    const auto file = scratch.write("timeline.txt", "instance a priority 0\n");
    TimelineSave::afterRename = [&] {
        usleep(20000);
        scratch.write("timeline.txt", "instance a priority 77\n");
    };
    TimelineSave save;
    const bool saved = save.write(file.string(), "instance a priority 1\n");
    // Cleared before the assertion below, which leaves the test on failure and would hand later
    // tests a hook that refers to dead locals.
    TimelineSave::afterRename = nullptr;
    ASSERT_TRUE(saved) << save.getError();
    std::string text;
    TimelineSave::Stamp now;
    std::string problem;
    ASSERT_TRUE(TimelineSave::read(file.string(), text, now, problem));
    EXPECT_FALSE(now == save.getWritten()) << "the edit after the rename shows as a change";
    EXPECT_EQ(save.getWritten().size, 22);
}

// Once renamed the text is saved: a folder that cannot be synced afterwards
// is a warning, not "the file is as it was".
TEST(TimelineSaveTest, AFailureAfterTheRenameStillReportsTheTextSaved) {
    ScratchDirectory scratch;
    const auto file = scratch.write("sub/timeline.txt", "instance a priority 0\n");
    // Removing the folder right after the rename leaves nothing to sync. It takes the saved file
    // with it, so the result and the warning are what can be checked.
    TimelineSave::afterRename = [&] { std::filesystem::remove_all(scratch / "sub"); };
    TimelineSave save;
    const bool saved = save.write(file.string(), "instance a priority 1\n");
    TimelineSave::afterRename = nullptr;
    EXPECT_TRUE(saved) << save.getError();
    EXPECT_NE(save.getWarning().find("cannot be synced"), std::string::npos) << save.getWarning();
}

// Root saving a user's timeline leaves it the user's.
TEST(TimelineSaveTest, KeepsTheOwnerAndGroup) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
    ScratchDirectory scratch;
    const auto file = scratch.write("timeline.txt", "instance a priority 0\n");
    // Two different ids, neither of them root's 0: a save that kept its own owner, or swapped
    // owner and group, would show. They need no account behind them.
    ASSERT_EQ(chown(file.c_str(), 4321, 4322), 0);
    TimelineSave save;
    ASSERT_TRUE(save.write(file.string(), "instance a priority 1\n")) << save.getError();
    struct stat status {};
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 4322u);
}

}  // namespace
