/*
 * Checks how a capture claims its output name and what is on disk afterwards. A CaptureFile first
 * makes a partial file in the same directory; commit() then gives the result the wanted name,
 * keepIncomplete() settles a capture that broke off, and destruction without either removes the
 * partial file. Each test works in its own scratch directory, and dir.write() into the partial
 * file plays the part of the encoder.
 */
#include "../support/ScratchDirectory.h"
#include "capture/CaptureFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// What is at the name decides, never what a link there points to.
TEST(CaptureFile, AnExistingNameIsTakenOnlyWhenOverwriting) {
    ScratchDirectory dir;
    dir.write("old.mp4", "an earlier video");
    fs::create_symlink(dir / "old.mp4", dir / "link.mp4");
    fs::create_symlink(dir / "nowhere.mp4", dir / "dangling.mp4");
    // Writing to /dev/full always fails for lack of space. The link to it is still accepted with
    // overwriting, since the link itself would be replaced, while the device /dev/null named
    // directly is refused.
    fs::create_symlink("/dev/full", dir / "full.mp4");
    // A FIFO opened for writing normally waits for a reader, so check() must tell what it is
    // without simply opening it.
    ASSERT_EQ(mkfifo((dir / "fifo.mp4").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.mp4");
    const std::string exists = "already exists: add --overwrite to replace it, or capture to another name";
    const std::string notAFile = "it is there and not a file";
    const struct {
        std::string path;
        bool overwrite;
        std::string refusal;  // a part of the message; empty when accepted
    } cases[] = {
        {(dir / "new.mp4").string(), false, ""},
        {(dir / "old.mp4").string(), false, exists},
        {(dir / "old.mp4").string(), true, ""},
        {(dir / "link.mp4").string(), false, exists},
        {(dir / "link.mp4").string(), true, ""},
        {(dir / "dangling.mp4").string(), false, exists},
        {(dir / "full.mp4").string(), false, exists},
        {(dir / "full.mp4").string(), true, ""},
        {(dir / "fifo.mp4").string(), true, notAFile},
        {(dir / "folder.mp4").string(), true, notAFile},
        {"/dev/null", true, notAFile},
    };
    for (const auto& c : cases) {
        std::string error;
        // An empty refusal stands for acceptance, so one field drives both the result and the
        // message checks.
        EXPECT_EQ(CaptureFile::check(c.path, c.overwrite, error), c.refusal.empty()) << c.path;
        if (!c.refusal.empty()) {
            EXPECT_NE(error.find(c.refusal), std::string::npos) << c.path << ": " << error;
            EXPECT_NE(error.find("'" + c.path + "'"), std::string::npos) << error;
        }
    }
}

// The video is made beside the name and takes it when complete: a link
// there is replaced itself and its target keeps its bytes.
TEST(CaptureFile, ACompleteVideoReplacesTheLinkNotItsTarget) {
    ScratchDirectory dir;
    const fs::path target = dir.write("target.txt", "the user's file");
    const fs::path path = dir / "clip.mp4";
    fs::create_symlink(target, path);
    CaptureFile file(path.string(), true);
    ASSERT_TRUE(file.create()) << file.getError();
    // Staying in the same directory keeps both names on one file system, where a rename can swap
    // them in one step.
    EXPECT_EQ(fs::path(file.partialPath()).parent_path(), dir.path());
    EXPECT_EQ(fs::path(file.partialPath()).extension(), ".mp4") << "the same container";
    EXPECT_FALSE(fs::is_symlink(file.partialPath()));
    dir.write(fs::path(file.partialPath()).filename().string(), "video bytes");
    ASSERT_TRUE(file.commit()) << file.getError();
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(ScratchDirectory::read(path), "video bytes");
    EXPECT_EQ(ScratchDirectory::read(target), "the user's file");
    // The two entries are target.txt and clip.mp4; a third would be a partial file left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2) << "no file left over";
}

// A new video is made as any new file is, whatever the temporary file's own mode.
TEST(CaptureFile, TheVideoTakesTheUsualPermissions) {
    ScratchDirectory dir;
    // With this mask a new file gets 0666 without the bits of 022, which is 0644, whatever mask
    // the test was started under.
    const mode_t saved = umask(022);
    CaptureFile file((dir / "clip.webm").string(), false);
    ASSERT_TRUE(file.create());
    ASSERT_TRUE(file.commit());
    umask(saved);
    struct stat info {};
    ASSERT_EQ(stat((dir / "clip.webm").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

// Without overwriting, a file that appeared at the name during the capture
// stays, and the video is kept under its temporary name.
TEST(CaptureFile, AFileThatAppearedMeanwhileIsKept) {
    ScratchDirectory dir;
    const fs::path path = dir / "clip.mp4";
    CaptureFile file(path.string(), false);
    ASSERT_TRUE(file.create());
    const std::string partial = file.partialPath();
    // Written between create() and commit(), so only a second look at commit time can notice it.
    dir.write("clip.mp4", "appeared");
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(ScratchDirectory::read(path), "appeared");
    EXPECT_NE(file.getError().find("it is kept as '" + partial + "'"), std::string::npos) << file.getError();
    EXPECT_TRUE(fs::exists(partial));
}

// An incomplete video takes a free name, and is removed rather than replace a file.
TEST(CaptureFile, AnIncompleteVideoNeverReplacesAFile) {
    ScratchDirectory dir;
    const fs::path path = dir / "clip.mp4";
    {
        CaptureFile file(path.string(), true);
        ASSERT_TRUE(file.create());
        dir.write(fs::path(file.partialPath()).filename().string(), "part");
        // Overwriting is allowed here, yet the video gets the name only because nothing holds it.
        EXPECT_EQ(file.keepIncomplete(), "The video '" + path.string() +
                                             "' is incomplete: it may play up to where it stopped; capture again "
                                             "with --overwrite to replace it");
        EXPECT_EQ(ScratchDirectory::read(path), "part");
    }
    // Now the same call meets an occupied name, and the partial file is given up instead.
    dir.write("clip.mp4", "an earlier video");
    std::string partial;
    {
        CaptureFile file(path.string(), true);
        ASSERT_TRUE(file.create());
        // Copied out so the path can still be tested once the object is gone.
        partial = file.partialPath();
        EXPECT_EQ(file.keepIncomplete(), "The incomplete video was removed: '" + path.string() + "' is as it was");
    }
    EXPECT_EQ(ScratchDirectory::read(path), "an earlier video");
    EXPECT_FALSE(fs::exists(partial));
    {
        CaptureFile abandoned((dir / "other.mp4").string(), false);
        ASSERT_TRUE(abandoned.create());
        partial = abandoned.partialPath();
    }
    EXPECT_FALSE(fs::exists(partial)) << "a video that got no name is removed";
}
