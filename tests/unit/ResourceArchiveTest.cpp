#include "resources/ResourceArchive.h"

#include "../support/ScratchDirectory.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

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
