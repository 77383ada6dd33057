/*
 * Runs the resource loaders against a real 7z archive and against loose files on disk. The archive
 * is packed once per suite from a fixed table of names and bytes, and each test works on its own
 * copy in a scratch working directory. The mode, the verbose flag and the open archive are global
 * state shared by the loaders, so a test prepares its files first, then sets the mode, then loads,
 * and the fixture resets the state afterwards. The parameterized suite at the end repeats the
 * lookups on archives that are missing or broken as a whole.
 */
#include "ArchivePacker.h"
#include "resources/Binary.h"
#include "resources/FileBuffer.h"
#include "resources/ResourceAccess.h"
#include "resources/ResourceArchive.h"

#include "../support/CaptureLog.h"
#include "../support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <map>

namespace fs = std::filesystem;

namespace {

// Holds each byte value once, including NUL, CR, LF and those above 127, so that text translation
// or a stop at NUL would show up as a difference. The counter is an int because an 8-bit one could
// never reach 256.
std::string allByteValues() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    return bytes;
}

// Serves both as the input of the packer and as the expected result of the loads. The entries
// cover mixed line endings, binary data, a non-ASCII name and an empty file, whose size 0 must
// stay distinct from the -1 of an absent entry.
const std::map<std::string, std::string>& packedFiles() {
    static const std::map<std::string, std::string> files = {
        {"resources/scripts/demoscript.txt", "{VKNDS1}\r\nsystem\n"},
        {"resources/graphics/Loading1.png", std::string("\x89PNG\r\n\x1a\n", 8)},
        {"resources/misc/bytes.bin", allByteValues()},
        {"resources/misc/empty.bin", ""},
        {"resources/misc/\xC3\xBC name.txt", "utf-8 name"},
    };
    return files;
}

// The archive mode reads "resources.7z" from the working directory, so each
// test runs in a directory of its own holding a copy of the packed files.
class ResourceAccessTest : public testing::Test {
protected:
    // GoogleTest calls this once for each suite, so it runs again for the derived
    // ResourceAccessDamaged. The folder is packed as a whole, which gives entry names that start
    // with "resources/", as the table has them.
    static void SetUpTestSuite() {
        pristine = new ScratchDirectory();
        for (const auto& [name, bytes] : packedFiles()) pristine->write(name, bytes);
        ArchivePacker packer((*pristine / "resources.7z").string(), {(*pristine / "resources").string()});
        ASSERT_TRUE(packer.pack()) << packer.getMessage();
    }
    static void TearDownTestSuite() {
        delete pristine;
        pristine = nullptr;
    }

    // Copies the archive alone, not the loose files, so a packed name cannot be found on disk in
    // the scratch directory. Tests may overwrite or remove their copy without affecting the
    // others.
    void SetUp() override {
        fs::copy_file(*pristine / "resources.7z", scratch / "resources.7z");
        previous = fs::current_path();
        fs::current_path(scratch.path());
    }
    // Undoes the global state, as a later test in the same process would otherwise inherit the
    // open archive or the mode. The working directory is put back here because the scratch member
    // is destroyed only after TearDown.
    void TearDown() override {
        closeResourceArchive();
        setResourceMode(Files);
        fs::current_path(previous);
    }

    // Treats a null buffer and an unloaded one alike. Tests that must tell them apart call
    // loadFile() themselves.
    static bool loads(const std::string& name) {
        const std::unique_ptr<FileBuffer> buffer = loadFile(name);
        return buffer && buffer->isLoaded();
    }

    static ScratchDirectory* pristine;
    ScratchDirectory scratch;
    fs::path previous;
};

ScratchDirectory* ResourceAccessTest::pristine = nullptr;

}  // namespace

TEST_F(ResourceAccessTest, ArchiveModeLoadsEveryEntryByteForByte) {
    setResourceMode(Archive);
    for (const auto& [name, bytes] : packedFiles()) {
        EXPECT_EQ(getArchiveEntrySize(name), static_cast<int64_t>(bytes.size())) << name;
        const std::unique_ptr<FileBuffer> buffer = loadFile(name);
        ASSERT_TRUE(buffer->isLoaded()) << name;
        EXPECT_EQ(buffer->getName(), name);
        EXPECT_EQ(buffer->getText(), bytes) << name;

        const std::unique_ptr<Binary> binary = loadBinaryFile(name);
        // An empty entry must also give an object, of size 0, since null is how this loader
        // reports a failure.
        ASSERT_NE(binary, nullptr) << name;
        EXPECT_EQ(binary->size(), bytes.size()) << name;
    }
    const std::unique_ptr<FileBuffer> script = loadTextFile("resources/scripts/demoscript.txt");
    // CRLF and a bare LF both end a line and are stripped, and the newline at the end of the text
    // leaves an empty last line.
    EXPECT_EQ(script->getLines(), (std::vector<std::string>{"{VKNDS1}", "system", ""}));
    // There is one float per byte, scaled by 256: the byte at index 128 has the value 128, and 128
    // / 256 is exactly 0.5. Dividing by 255 would fail here.
    EXPECT_EQ(loadBinaryFile("resources/misc/bytes.bin")->floats()[128], 0.5f);
}

TEST_F(ResourceAccessTest, ArchiveLookupIsExactAndCaseSensitive) {
    setResourceMode(Archive);
    // Names are not normalized: a changed case, a leading "./" or "/", backslashes, a trailing
    // space or a folder name each miss the entry.
    for (const std::string& name : std::vector<std::string>{
             "resources/Scripts/demoscript.txt", "resources/scripts/demoscript.TXT", "./resources/scripts/demoscript.txt",
          "/resources/scripts/demoscript.txt", "resources\\scripts\\demoscript.txt", "resources/scripts",
          "resources/scripts/", "scripts/demoscript.txt", "resources/scripts/demoscript.txt ", ""}) {
        EXPECT_EQ(getArchiveEntrySize(name), -1) << name;
        const std::unique_ptr<FileBuffer> buffer = loadFile(name);
        // The two loaders report a missing entry differently: loadFile() gives a buffer that is
        // not loaded, loadBinaryFile() gives null.
        ASSERT_NE(buffer, nullptr) << name;
        EXPECT_FALSE(buffer->isLoaded()) << name;
        EXPECT_EQ(buffer->getSize(), 0u) << name;
        EXPECT_EQ(loadBinaryFile(name), nullptr) << name;
    }
}

TEST_F(ResourceAccessTest, ArchiveModeNeverFallsBackToTheDisk) {
    scratch.write("resources/misc/disk-only.txt", "on disk");
    setResourceMode(Archive);
    EXPECT_FALSE(loads("resources/misc/disk-only.txt"));
    EXPECT_EQ(loadBinaryFile("resources/misc/disk-only.txt"), nullptr);
    // The mode passed as an argument overrides the global one for this call, which also proves
    // that the file was there to be found.
    EXPECT_TRUE(loadFile("resources/misc/disk-only.txt", Files)->isLoaded());
}

TEST_F(ResourceAccessTest, FilesModeReadsTheDiskOnly) {
    scratch.write("resources/misc/disk-only.txt", "on disk");
    setResourceMode(Files);
    EXPECT_EQ(loadTextFile("resources/misc/disk-only.txt")->getText(), "on disk");
    EXPECT_EQ(loadBinaryFile("resources/misc/disk-only.txt")->size(), 7u);
    // This name exists in the archive of the working directory but not on disk, so a hit would
    // mean that the archive had been consulted.
    EXPECT_FALSE(loads("resources/misc/bytes.bin"));
    EXPECT_EQ(loadBinaryFile("resources/misc/bytes.bin"), nullptr);
}

TEST_F(ResourceAccessTest, UnknownModeLoadsNothing) {
    scratch.write("resources/misc/disk-only.txt", "on disk");
    // With a mode that is neither Files nor Archive even loadFile() returns null, unlike its
    // unloaded buffer for a missing resource.
    setResourceMode(7);
    EXPECT_EQ(loadFile("resources/misc/disk-only.txt"), nullptr);
    EXPECT_EQ(loadTextFile("resources/misc/disk-only.txt"), nullptr);
    EXPECT_EQ(loadBinaryFile("resources/misc/disk-only.txt"), nullptr);
}

TEST_F(ResourceAccessTest, LoadsAfterClosingTheArchiveFindNothing) {
    setResourceMode(Archive);
    // Shows that the archive was readable, so the failures below come from closing it. A later
    // load does not reopen it, although the mode is unchanged and the file still exists.
    ASSERT_TRUE(loads("resources/misc/bytes.bin"));
    closeResourceArchive();
    EXPECT_FALSE(loads("resources/misc/bytes.bin"));
    EXPECT_EQ(loadBinaryFile("resources/misc/bytes.bin"), nullptr);
    EXPECT_EQ(getArchiveEntrySize("resources/misc/bytes.bin"), -1);
}

TEST_F(ResourceAccessTest, VerboseLoadsNameTheResourceUntilTheModeIsSetAgain) {
    setResourceMode(Archive);
    CaptureLog out;
    setResourceVerbose(true);
    loadFile("resources/misc/bytes.bin");
    loadTextFile("resources/scripts/demoscript.txt");
    loadBinaryFile("missing.bin");
    // The line is printed even for a load that fails, as missing.bin shows.
    EXPECT_EQ(out.text(),
              "Loading file : resources/misc/bytes.bin\n"
              "Loading text file : resources/scripts/demoscript.txt\n"
              "Loading binary file : missing.bin\n");
    // Setting the mode clears the verbose flag even when the mode stays the same, so verbose has
    // to be switched on after the mode.
    setResourceMode(Archive);
    EXPECT_FALSE(isResourceVerbose());
}

// Damage inside a file's packed bytes fails the load; it is never handed out
// as wrong bytes. (The reader stops at the damage, so the entries stored
// after it are not found either.)
TEST_F(ResourceAccessTest, DamagedEntryDataIsNeverLoaded) {
    // The relative path finds this test's own copy because SetUp made the scratch directory
    // current. The damaged bytes are written back before the mode is set, so no load can see the
    // intact archive.
    std::string archive = ScratchDirectory::read("resources.7z");
    archive[32] = static_cast<char>(archive[32] ^ 0x55);  // the first packed byte follows the 32-byte signature header
    scratch.write("resources.7z", archive);

    setResourceMode(Archive);
    // Which entry comes first in the archive is not assumed. At least one load must fail, and
    // whatever still loads must match the table exactly.
    int failed = 0;
    for (const auto& [name, bytes] : packedFiles()) {
        const std::unique_ptr<FileBuffer> buffer = loadFile(name);
        if (buffer->isLoaded())
            EXPECT_EQ(buffer->getText(), bytes) << name;
        else
            ++failed;
    }
    EXPECT_GE(failed, 1);
}

// The label becomes part of the test name, so it must be unique and made of letters and digits.
// The damage member is a plain function pointer, so its lambdas cannot capture anything.
struct DamagedArchive {
    std::string label;
    // Makes the damaged archive from the intact bytes; nullopt removes the file.
    std::optional<std::string> (*damage)(const std::string& intact);
};

class ResourceAccessDamaged : public ResourceAccessTest, public testing::WithParamInterface<DamagedArchive> {};

TEST_P(ResourceAccessDamaged, EveryLoadFailsAsNotFound) {
    const std::optional<std::string> damaged = GetParam().damage(ScratchDirectory::read("resources.7z"));
    if (damaged)
        scratch.write("resources.7z", *damaged);
    else
        fs::remove("resources.7z");

    setResourceMode(Archive);
    // Here no entry may survive, not even the empty one, because damage to the archive's structure
    // has to hide the whole table of names.
    for (const auto& [name, bytes] : packedFiles()) {
        EXPECT_EQ(getArchiveEntrySize(name), -1) << name;
        EXPECT_FALSE(loads(name)) << name;
        EXPECT_EQ(loadBinaryFile(name), nullptr) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceAccessDamaged,
    testing::Values(
        DamagedArchive{"Missing", [](const std::string&) -> std::optional<std::string> { return std::nullopt; }},
        DamagedArchive{"Empty", [](const std::string&) -> std::optional<std::string> { return ""; }},
        DamagedArchive{"NotAnArchive",
                       [](const std::string&) -> std::optional<std::string> { return "plain text, no archive\n"; }},
        DamagedArchive{"SignatureOnly",
                       [](const std::string& intact) -> std::optional<std::string> { return intact.substr(0, 32); }},
        DamagedArchive{"TruncatedToHalf",
                       [](const std::string& intact) -> std::optional<std::string> {
                           // A 7z file keeps its table of entries at the end, so cutting the tail
                           // loses the names even where packed data remains.
                           return intact.substr(0, intact.size() / 2);
                       }},
        DamagedArchive{"LastByteMissing",
                       [](const std::string& intact) -> std::optional<std::string> {
                           // The signature header at the front records where the end header lies
                           // and how long it is, so one missing byte already makes it run past the
                           // end of the file.
                           return intact.substr(0, intact.size() - 1);
                       }},
        DamagedArchive{"HeaderDamaged",
                       [](const std::string& intact) -> std::optional<std::string> {
                           std::string damaged = intact;
                           // Flips bits inside the end header without changing the file's length,
                           // so the damage shows in the checksum and not in the sizes.
                           damaged[damaged.size() - 8] = static_cast<char>(damaged[damaged.size() - 8] ^ 0x55);
                           return damaged;
                       }},
        DamagedArchive{"DirectoryInItsPlace", [](const std::string&) -> std::optional<std::string> {
                           fs::remove("resources.7z");
                           fs::create_directory("resources.7z");
                           return std::nullopt;
                       }}),
    [](const testing::TestParamInfo<DamagedArchive>& info) { return info.param.label; });
