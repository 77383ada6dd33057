/*
 * Checks that ArchivePacker packs resource directories into a 7z archive under the right names,
 * rebuilds it only when needed and leaves nothing behind on failure. The fixture lays out files in
 * a scratch directory, pack() runs a new packer over the given roots, and archiveContent() reads
 * the result back through the engine's own ResourceArchive. Tests may set the archive field before
 * calling pack(), and the packer stays available afterwards for its message, file count and
 * up-to-date flag.
 */
#include "ArchivePacker.h"
#include "resources/ResourceArchive.h"

#include "../support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <map>

namespace fs = std::filesystem;

namespace {

// Entry name -> content, as the engine's archive reader sees the archive.
std::map<std::string, std::string> archiveContent(const fs::path& path) {
    ResourceArchive archive;
    std::map<std::string, std::string> content;
    // An archive that does not open looks like an empty one, so a comparison with a filled map
    // fails instead of crashing.
    if (!archive.open(path.string())) return content;
    for (size_t i = 0; i < archive.entryCount(); ++i) {
        const ResourceArchive::Entry& entry = archive.entry(static_cast<int>(i));
        content[entry.name] = std::string(entry.bytes.begin(), entry.bytes.end());
    }
    return content;
}

class ArchivePackerTest : public testing::Test {
protected:
    // Each call makes a new packer, so nothing is remembered in memory between two runs; whether
    // the archive is up to date has to be found out from the disk.
    bool pack(const std::vector<std::string>& roots) {
        packer = std::make_unique<ArchivePacker>(archive.string(), roots);
        return packer->pack();
    }
    std::string root() const { return (scratch / "production/resources").string(); }

    // Must stay declared before archive, whose initializer uses it: members are initialized in the
    // order of their declaration.
    ScratchDirectory scratch;
    fs::path archive = scratch / "build/resources.7z";
    std::unique_ptr<ArchivePacker> packer;
};

}  // namespace

TEST_F(ArchivePackerTest, NamesEntriesRelativeToTheRootsParentWithForwardSlashes) {
    scratch.write("production/resources/graphics/Loading1.png", "png");
    scratch.write("production/resources/scripts/demoscript.txt", "{VKNDS1}");
    scratch.write("production/resources/scripts/empty.def", "");
    scratch.write("generated/tracks/index.list", "list");
    // A link to nothing has no content to pack. It must neither stop the run nor be counted, so
    // the file count stays at 4, with the empty file included.
    fs::create_symlink("nowhere", scratch / "production/resources/dangling");

    // One root ends with a slash and must still give names beginning with "resources/" and not
    // with an empty part. The second root shows that each root keeps only its own last directory:
    // generated/tracks becomes "tracks/".
    ASSERT_TRUE(pack({root() + "/", (scratch / "generated/tracks").string()})) << packer->getMessage();
    EXPECT_FALSE(packer->wasUpToDate());
    EXPECT_EQ(packer->fileCount(), 4);
    EXPECT_EQ(archiveContent(archive), (std::map<std::string, std::string>{
                                           {"resources/graphics/Loading1.png", "png"},
                                           {"resources/scripts/demoscript.txt", "{VKNDS1}"},
                                           {"resources/scripts/empty.def", ""},
                                           {"tracks/index.list", "list"},
                                       }));
}

// Names are handed to 7zz as they are: no shell, no switches, no wildcards
// (as a wildcard, "*" would also add the directory "resources/sub" as an entry).
TEST_F(ArchivePackerTest, PacksFileNamesLiterally) {
    // On a 7zz command line "-r" would be a switch, "@list" a list file and "*" a wildcard, while
    // the name with "$(x)" and backquotes would be expanded by a shell. Each file holds its own
    // name, so a mix-up of contents shows as well.
    const std::vector<std::string> names = {"-r", "@list", "*", "a*b?.bin", "a[1].bin", "sp ace $(x);`y`", "sub/x",
                                            "\xC3\xBC.txt"};
    std::map<std::string, std::string> expected;
    for (const std::string& name : names) {
        scratch.write("production/resources/" + name, name);
        expected["resources/" + name] = name;
    }
    ASSERT_TRUE(pack({root()})) << packer->getMessage();
    EXPECT_EQ(archiveContent(archive), expected);
}

TEST_F(ArchivePackerTest, RebuildsOnlyWhenAFileChangesAppearsOrGoes) {
    scratch.write("production/resources/a.txt", "a");
    const fs::path b = scratch.write("production/resources/b.txt", "b");
    ASSERT_TRUE(pack({root()}));

    // The second run must leave the archive alone, which its unchanged write time proves in
    // addition to the flag.
    const fs::file_time_type packedAt = fs::last_write_time(archive);
    ASSERT_TRUE(pack({root()}));
    EXPECT_TRUE(packer->wasUpToDate());
    EXPECT_EQ(fs::last_write_time(archive), packedAt);

    scratch.write("production/resources/b.txt", "changed");
    // Set by hand to one second after the archive, since two writes in quick succession could get
    // the same time and the change would go unnoticed.
    fs::last_write_time(b, packedAt + std::chrono::seconds(1));
    ASSERT_TRUE(pack({root()}));
    EXPECT_FALSE(packer->wasUpToDate());
    EXPECT_EQ(archiveContent(archive)["resources/b.txt"], "changed");

    scratch.write("production/resources/c.txt", "c");
    // The new file is made an hour older than the archive, so comparing times would miss it. The
    // rebuild has to come from comparing the list of names.
    fs::last_write_time(scratch / "production/resources/c.txt", fs::last_write_time(archive) - std::chrono::hours(1));
    ASSERT_TRUE(pack({root()}));
    EXPECT_FALSE(packer->wasUpToDate());
    EXPECT_EQ(archiveContent(archive).size(), 3u);

    // After a removal no remaining file is newer than the archive, so this case too depends on the
    // names.
    fs::remove(b);
    ASSERT_TRUE(pack({root()}));
    EXPECT_FALSE(packer->wasUpToDate());
    EXPECT_EQ(archiveContent(archive),
              (std::map<std::string, std::string>{{"resources/a.txt", "a"}, {"resources/c.txt", "c"}}));
}

TEST_F(ArchivePackerTest, NeverPacksTheArchiveItself) {
    scratch.write("production/resources/a.txt", "a");
    // The archive lies inside the root it is made from. On the second run it already exists there,
    // and it must neither become an entry nor count as a new file, or each run would rebuild it.
    archive = scratch / "production/resources/resources.7z";
    ASSERT_TRUE(pack({root()}));
    ASSERT_TRUE(pack({root()}));
    EXPECT_TRUE(packer->wasUpToDate());
    EXPECT_EQ(archiveContent(archive), (std::map<std::string, std::string>{{"resources/a.txt", "a"}}));
}

// A save of the timeline cut off by a kill leaves ".timeline.txt.XXXXXX"
// beside it; a hidden file of another shape is the production's own.
TEST_F(ArchivePackerTest, LeavesOutWhatACutOffSaveLeftBeside) {
    // A file is left out only if it has the leading dot, the random ending and its finished file
    // beside it. ".timeline.txt.a1B2c3" meets all three, while ".other.txt.a1B2c3" lacks the
    // neighbour.
    scratch.write("production/resources/tracks/timeline.txt", "t");
    scratch.write("production/resources/tracks/.timeline.txt.a1B2c3", "half");
    scratch.write("production/resources/tracks/.other.txt.a1B2c3", "kept: no other.txt beside it");
    scratch.write("production/resources/tracks/.hidden", "kept");
    ASSERT_TRUE(pack({root()}));
    EXPECT_EQ(archiveContent(archive), (std::map<std::string, std::string>{
                                           {"resources/tracks/timeline.txt", "t"},
                                           {"resources/tracks/.other.txt.a1B2c3", "kept: no other.txt beside it"},
                                           {"resources/tracks/.hidden", "kept"}}));
}

// The editor's unsaved keys kept beside the timeline are work in progress.
TEST_F(ArchivePackerTest, LeavesOutTheEditorsRecoveryFiles) {
    scratch.write("production/resources/tracks/timeline.txt", "t");
    // Left out are the plain and the numbered recovery file, each with its ".base" companion, and
    // the half-written save of a recovery file.
    for (const char* name : {"timeline-recovery.rocket", "timeline-recovery.rocket.base", "timeline-recovery-12.rocket",
                             "timeline-recovery-12.rocket.base", ".timeline-recovery.rocket.Zx81aB"})
        scratch.write(std::string("production/resources/tracks/") + name, "keys");
    // Close to the pattern but kept: no "timeline-" in front, a dash without a number, another
    // extension, and an unrelated .rocket file.
    for (const char* name : {"recovery.rocket", "timeline-recovery-.rocket", "timeline-recovery.txt", "song.rocket"})
        scratch.write(std::string("production/resources/tracks/") + name, "kept");
    ASSERT_TRUE(pack({root()}));
    EXPECT_EQ(archiveContent(archive), (std::map<std::string, std::string>{
                                           {"resources/tracks/timeline.txt", "t"},
                                           {"resources/tracks/recovery.rocket", "kept"},
                                           {"resources/tracks/timeline-recovery-.rocket", "kept"},
                                           {"resources/tracks/timeline-recovery.txt", "kept"},
                                           {"resources/tracks/song.rocket", "kept"}}));
}

struct PackFailure {
    std::string label;
    std::vector<std::string> roots;  // relative to the scratch directory
    std::string archive;             // relative to the scratch directory, or absolute
    std::string named;               // the file the message must name
};

// Takes the helpers from ArchivePackerTest and adds the parameter, so the failure cases pack in
// the same way as the other tests.
class ArchivePackerFailure : public ArchivePackerTest, public testing::WithParamInterface<PackFailure> {};

TEST_P(ArchivePackerFailure, FailsNamingTheFileAndLeavesNoArchive) {
    // The same files are laid out for every case. The two resources directories sit under
    // different parents but give the same entry name, "resources/a.txt", which is the clash that
    // TwoFilesOneName needs.
    scratch.write("production/resources/a.txt", "a");
    scratch.write("other/resources/a.txt", "a");
    fs::create_directories(scratch / "production/empty");
    scratch.write("production/plain.txt", "x");

    // An absolute path is used as it stands, so that a case can point outside the scratch
    // directory.
    archive = fs::path(GetParam().archive).is_absolute() ? fs::path(GetParam().archive) : scratch / GetParam().archive;
    std::vector<std::string> roots;
    for (const std::string& root : GetParam().roots) roots.push_back((scratch / root).string());
    EXPECT_FALSE(pack(roots));
    EXPECT_NE(packer->getMessage().find(GetParam().named), std::string::npos) << packer->getMessage();
    EXPECT_FALSE(fs::exists(archive));
    // The message alone is not enough: neither a finished archive nor a ".partial" file beside it
    // may remain after a failure.
    EXPECT_FALSE(fs::exists(archive.string() + ".partial"));
}

// With no files to name, the NoFiles case expects the archive in the message. OutputBelowAFile
// asks for a directory where plain.txt is a file, and /proc does not let new files be created, so
// there the archiver itself fails. The labels become part of the test names and must therefore be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArchivePackerFailure,
    testing::Values(PackFailure{"MissingRoot", {"production/nothing"}, "out.7z", "production/nothing"},
                    PackFailure{"RootIsAFile", {"production/plain.txt"}, "out.7z", "production/plain.txt"},
                    PackFailure{"NoFiles", {"production/empty"}, "out.7z", "out.7z"},
                    PackFailure{"TwoFilesOneName", {"production/resources", "other/resources"}, "out.7z",
                                "resources/a.txt"},
                    PackFailure{"OutputBelowAFile", {"production/resources"}, "production/plain.txt/out.7z",
                                "plain.txt/out.7z"},
                    PackFailure{"ArchiverCannotWrite", {"production/resources"}, "/proc/halvane-test.7z",
                                "/proc/halvane-test.7z"}),
    [](const testing::TestParamInfo<PackFailure>& info) { return info.param.label; });
