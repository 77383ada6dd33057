#include "resources/ResourceArchive.h"

#include "../support/ScratchDirectory.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// libarchive writes solid 7z archives and, unlike 7zz, lets one name occur twice.
void writeSolidArchive(const std::string& path, const Entries& entries) {
    archive* writer = archive_write_new();
    archive_write_set_format_7zip(writer);
    ASSERT_EQ(archive_write_open_filename(writer, path.c_str()), ARCHIVE_OK);
    for (const auto& [name, bytes] : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
        archive_write_header(writer, entry);
        archive_write_data(writer, bytes.data(), bytes.size());
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
}

std::string extract(const std::string& name) {
    const int64_t size = getArchiveEntrySize(name);
    if (size < 0) return "<absent>";
    std::string bytes(static_cast<size_t>(size), '\0');
    if (extractArchiveEntry(name, reinterpret_cast<uint8_t*>(bytes.data())) != 0) return "<failed>";
    return bytes;
}

}  // namespace

TEST(ResourceArchive, FirstEntryOfANameWinsAndSolidArchivesRead) {
    ScratchDirectory scratch;
    const std::string path = (scratch / "solid.7z").string();
    writeSolidArchive(path, {{"a.txt", "first"}, {"b.txt", "bee"}, {"a.txt", "second entry"}, {"A.txt", "upper"}});

    ASSERT_TRUE(openArchive(path));
    EXPECT_EQ(findArchiveEntry("a.txt"), 0);
    EXPECT_EQ(findArchiveEntry("A.txt"), 3);
    EXPECT_EQ(extract("a.txt"), "first");
    EXPECT_EQ(extract("b.txt"), "bee");
    EXPECT_EQ(extract("A.txt"), "upper");
    EXPECT_EQ(extract("c.txt"), "<absent>");
    closeArchive();
    EXPECT_EQ(findArchiveEntry("a.txt"), -1);
}

TEST(ResourceArchive, FailedOpenLeavesNoEntries) {
    ScratchDirectory scratch;
    const std::string path = (scratch / "solid.7z").string();
    writeSolidArchive(path, {{"a.txt", "a"}});
    ASSERT_TRUE(openArchive(path));
    EXPECT_FALSE(openArchive((scratch / "missing.7z").string()));
    EXPECT_EQ(findArchiveEntry("a.txt"), -1);
    closeArchive();
}

// A name that is no plain file is refused without being opened: a FIFO with
// no writer would block the open for ever. A link to an archive still opens.
TEST(ResourceArchive, OnlyAPlainFileIsOpened) {
    ScratchDirectory scratch;
    const std::string archivePath = (scratch / "solid.7z").string();
    writeSolidArchive(archivePath, {{"a.txt", "a"}});
    const std::string fifo = (scratch / "fifo.7z").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(scratch / "folder.7z");
    const std::string fifoLink = (scratch / "fifo-link.7z").string();
    std::filesystem::create_symlink(fifo, fifoLink);
    const std::string archiveLink = (scratch / "link.7z").string();
    std::filesystem::create_symlink(archivePath, archiveLink);
    const struct {
        std::string path;
        bool opens;
        const char* refusal;
    } cases[] = {
        {fifo, false, "it is a FIFO, not a file"},
        {fifoLink, false, "it is a FIFO, not a file"},
        {(scratch / "folder.7z").string(), false, "it is a folder, not a file"},
        {"/dev/null", false, "it is a character device, not a file"},
        {(scratch / "missing.7z").string(), false, ""},
        {archiveLink, true, ""},
        {archivePath, true, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(openArchive(c.path), c.opens) << c.path;
        EXPECT_EQ(archiveRefusal(), c.refusal) << c.path;
        EXPECT_EQ(findArchiveEntry("a.txt"), c.opens ? 0 : -1) << c.path;
        closeArchive();
        EXPECT_EQ(archiveRefusal(), c.refusal) << "closing keeps the reason for the report";
    }
}

namespace {

uint32_t crc32Of(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

uint64_t readLittle(const std::string& bytes, size_t at) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

void writeLittle(std::string& bytes, size_t at, uint64_t value, int count) {
    for (int i = 0; i < count; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// An archive whose one stored (uncompressed) entry of 200 bytes claims
// `claim` bytes in the header: the unpack size is rewritten in its longest
// form and both header checksums are made right again.
std::string craftSizeClaim(const std::string& path, uint64_t claim) {
    archive* writer = archive_write_new();
    archive_write_set_format_7zip(writer);
    archive_write_set_format_option(writer, "7zip", "compression", "store");
    archive_write_open_filename(writer, path.c_str());
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, "big.bin");
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, 200);
    archive_write_header(writer, entry);
    const std::string data(200, 'x');
    archive_write_data(writer, data.data(), data.size());
    archive_entry_free(entry);
    archive_write_close(writer);
    archive_write_free(writer);

    std::ifstream in(path, std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t headerAt = 32 + static_cast<size_t>(readLittle(file, 12));
    std::string header = file.substr(headerAt, static_cast<size_t>(readLittle(file, 20)));
    const std::string unpackSize200("\x0c\x80\xc8", 3);  // the unpack size property, 200 in two bytes
    const size_t at = header.find(unpackSize200);
    if (at == std::string::npos) return "";
    std::string longForm(9, '\xff');
    writeLittle(longForm, 1, claim, 8);
    header.replace(at + 1, 2, longForm);
    file.replace(headerAt, std::string::npos, header);
    writeLittle(file, 20, header.size(), 8);
    writeLittle(file, 28, crc32Of(header), 4);
    writeLittle(file, 8, crc32Of(file.substr(12, 20)), 4);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << file;
    return file;
}

}  // namespace

// A header may claim any size; the entry is read with the data that is there
// and fails (size 0, not extractable) when that data is short of the claim.
// Claims beyond 32 bits are not cut down to a size that happens to fit.
TEST(ResourceArchive, EntrySizeClaimsBeyondTheDataFailWithoutAllocatingThem) {
    ScratchDirectory scratch;
    const std::string path = (scratch / "claim.7z").string();
    for (const uint64_t claim : {uint64_t(200), uint64_t(201), uint64_t(0xFFFFFF00u), (uint64_t(1) << 32) + 200,
                                 uint64_t(1) << 40, uint64_t(INT64_MAX)}) {
        const std::string bytes = craftSizeClaim(path, claim);
        ASSERT_FALSE(bytes.empty()) << "the unpack size was not found in the header";
        for (int fromMemory = 0; fromMemory < 2; ++fromMemory) {
            ResourceArchive archive;
            const bool opened = fromMemory ? archive.openMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())
                                           : archive.open(path);
            ASSERT_TRUE(opened) << claim;
            ASSERT_EQ(archive.entryCount(), 1u) << claim;
            const ResourceArchive::Entry& entry = archive.entry(0);
            EXPECT_EQ(entry.decoded, claim == 200) << claim;
            EXPECT_EQ(entry.size, claim == 200 ? 200u : 0u) << claim;
            EXPECT_EQ(entry.bytes.size(), entry.size) << claim;
        }
    }
}

// Found by fuzzing: a 7z header whose counts make libarchive ask for about
// 31 PB. The allocation fails, libarchive reports the archive broken, and
// opening it fails instead of ending the program.
TEST(ResourceArchive, HeadersNoMachineCouldAllocateFailTheOpen) {
    std::ifstream in(FIXTURES_DIR "/archives/unallocatable-header.7z", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 688u);
    ResourceArchive archive;
    archive.openMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    for (size_t i = 0; i < archive.entryCount(); ++i) EXPECT_EQ(archive.entry(static_cast<int>(i)).bytes.size(), archive.entry(static_cast<int>(i)).size);
}

// Headers whose counts of files, pack streams, folders, coders, coder streams
// or substreams, stored or compressed (tests/fixtures/archives/craft.py), claim
// far more than their few bytes hold, and findings of fuzzing: libarchive
// would size its tables by the claims (some grow without end; substreams
// summed over 24 folders make it ask for 18.7 GB at once). Each fails the
// open, from a file as from memory, before libarchive sees it.
TEST(ResourceArchive, HeadersClaimingMoreThanTheirBytesHoldFailTheOpen) {
    for (const char* name : {"huge-files", "huge-pack-streams", "huge-folders", "huge-coders", "huge-coder-streams",
                             "huge-substreams", "huge-files-encoded", "huge-pack-streams-encoded", "huge-folders-encoded",
                             "huge-coders-encoded", "huge-coder-streams-encoded", "huge-substreams-encoded",
                             "huge-substreams-summed", "huge-substreams-summed-encoded", "huge-encoded-size",
                             "header-beyond-end", "unallocatable-header"}) {
        const std::string path = std::string(FIXTURES_DIR "/archives/") + name + ".7z";
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty()) << name;
        ResourceArchive archive;
        EXPECT_FALSE(archive.open(path)) << name;
        EXPECT_FALSE(archive.openMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) << name;
        EXPECT_EQ(archive.entryCount(), 0u) << name;
    }
}

// What 7-Zip writes passes the header check: headers compressed with LZMA
// (its default) or stored, data solid or not (the packer's form) in LZMA, LZMA2
// with a filter, PPMd or stored.
TEST(ResourceArchive, ArchivesThat7ZipWritesOpen) {
    ScratchDirectory scratch;
    std::ofstream(scratch / "a.txt") << "alpha";
    std::ofstream(scratch / "b.txt") << std::string(5000, 'b');
    std::ofstream(scratch / "empty.txt");
    for (const std::string options : {"-mx=9", "-ms=off -mx=9", "-mhc=off", "-mx=0", "-m0=lzma2 -mf=bcj -ms=on", "-m0=ppmd"}) {
        const std::string path = (scratch / "out.7z").string();
        std::filesystem::remove(path);
        const std::string command = "cd '" + scratch.path().string() + "' && 7zz a -bso0 -bsp0 " + options +
                                    " out.7z a.txt b.txt empty.txt";
        ASSERT_EQ(std::system(command.c_str()), 0) << options;
        ResourceArchive archive;
        ASSERT_TRUE(archive.open(path)) << options;
        ASSERT_EQ(archive.entryCount(), 3u) << options;
        const int b = archive.find("b.txt");
        ASSERT_GE(b, 0) << options;
        EXPECT_EQ(archive.entry(b).size, 5000u) << options;
        EXPECT_TRUE(archive.entry(b).decoded) << options;
    }
}
