#include "resources/ResourceArchive.h"

#include "resources/SevenZipHeaderCheck.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstring>
#include <fstream>
#include <locale.h>
#include <memory>

namespace {

struct ArchiveDeleter {
    void operator()(archive* a) const { archive_read_free(a); }
};

// libarchive turns the UTF-16 entry names of a 7z archive into the charset of
// the thread's locale; under the "C" locale a program starts in, every name
// with a non-ASCII character is lost. Reading under a UTF-8 locale keeps them.
class Utf8LocaleScope {
public:
    Utf8LocaleScope() : utf8(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0))) {
        if (utf8) previous = uselocale(utf8);
    }
    ~Utf8LocaleScope() {
        if (!utf8) return;
        uselocale(previous);
        freelocale(utf8);
    }
    Utf8LocaleScope(const Utf8LocaleScope&) = delete;
    Utf8LocaleScope& operator=(const Utf8LocaleScope&) = delete;

private:
    locale_t utf8;
    locale_t previous = locale_t(0);
};

ResourceArchive& theArchive() {
    static ResourceArchive archive;
    return archive;
}

// Size of the entry found by the last successful lookup.
uint32_t lastEntrySize = 0;

std::unique_ptr<archive, ArchiveDeleter> newReader() {
    std::unique_ptr<archive, ArchiveDeleter> reader(archive_read_new());
    archive_read_support_format_7zip(reader.get());
    archive_read_support_filter_all(reader.get());
    return reader;
}

// No resource of a demo comes near this; a larger claim is a damaged or
// crafted header, not a file to make room for.
constexpr la_int64_t maxEntryBytes = la_int64_t(1) << 30;

// The buffer grows with the bytes actually decoded, never by the header's
// word: a header claiming gigabytes costs nothing until data arrives, and
// data beyond the claim or short of it fails the entry.
bool readEntryData(archive* reader, ResourceArchive::Entry& entry, la_int64_t claimed) {
    if (claimed > maxEntryBytes) return false;
    std::vector<uint8_t> chunk(1 << 16);
    la_int64_t done = 0;
    for (;;) {
        const la_ssize_t got = archive_read_data(reader, chunk.data(), chunk.size());
        if (got == 0) break;
        if (got < 0 || got > claimed - done) return false;
        entry.bytes.insert(entry.bytes.end(), chunk.begin(), chunk.begin() + got);
        done += got;
    }
    return done == claimed;
}

// libarchive only sees an archive whose header passed the size checks.
bool headerPasses(std::ifstream& file) {
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (!file || size < 0) return false;
    return SevenZipHeaderCheck(static_cast<uint64_t>(size), [&file](uint64_t offset, size_t count, std::vector<uint8_t>& bytes) {
               bytes.resize(count);
               file.seekg(static_cast<std::streamoff>(offset));
               file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
               return file.good();
           }).passes();
}

bool headerPasses(const uint8_t* archive, size_t size) {
    return SevenZipHeaderCheck(size, [archive, size](uint64_t offset, size_t count, std::vector<uint8_t>& bytes) {
               if (offset > size || count > size - offset) return false;
               bytes.assign(archive + offset, archive + offset + count);
               return true;
           }).passes();
}

}  // namespace

bool ResourceArchive::open(const std::string& path) {
    close();
    std::ifstream file(path, std::ios::binary);
    if (!headerPasses(file)) return false;
    const Utf8LocaleScope utf8Names;
    std::unique_ptr<archive, ArchiveDeleter> reader = newReader();
    if (archive_read_open_filename(reader.get(), path.c_str(), 1 << 16) != ARCHIVE_OK) return false;
    return readEntries(reader.get());
}

bool ResourceArchive::openMemory(const uint8_t* bytes, size_t size) {
    close();
    if (!headerPasses(bytes, size)) return false;
    const Utf8LocaleScope utf8Names;
    std::unique_ptr<archive, ArchiveDeleter> reader = newReader();
    if (archive_read_open_memory(reader.get(), bytes, size) != ARCHIVE_OK) return false;
    return readEntries(reader.get());
}

bool ResourceArchive::readEntries(archive* reader) {
    archive_entry* header = nullptr;
    int status;
    while ((status = archive_read_next_header(reader, &header)) == ARCHIVE_OK || status == ARCHIVE_WARN) {
        Entry entry;
        const char* utf8 = archive_entry_pathname_utf8(header);
        const char* plain = archive_entry_pathname(header);
        entry.name = utf8 ? utf8 : (plain ? plain : "");
        const la_int64_t size = archive_entry_size_is_set(header) ? archive_entry_size(header) : 0;
        if (archive_entry_filetype(header) == AE_IFDIR || size <= 0) {
            entry.decoded = true;
        } else {
            entry.decoded = readEntryData(reader, entry, size);
            if (!entry.decoded) entry.bytes = {};
        }
        entry.size = static_cast<uint32_t>(entry.bytes.size());
        entries.push_back(std::move(entry));
    }
    // A damaged tail keeps what was read before it; a file that is no archive at all fails.
    return status == ARCHIVE_EOF || !entries.empty();
}

void ResourceArchive::close() { entries.clear(); }

int ResourceArchive::find(const std::string& name) const {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == name) return static_cast<int>(i);
    return -1;
}

bool openArchive(const std::string& path) { return theArchive().open(path); }

int findArchiveEntry(const std::string& name) {
    const int index = theArchive().find(name);
    if (index >= 0) lastEntrySize = theArchive().entry(index).size;
    return index;
}

int64_t getArchiveEntrySize(const std::string& name) {
    return findArchiveEntry(name) < 0 ? -1 : static_cast<int64_t>(lastEntrySize);
}

int extractArchiveEntry(const std::string& name, uint8_t* buffer) {
    const int index = findArchiveEntry(name);
    if (index < 0) return 1;
    const ResourceArchive::Entry& entry = theArchive().entry(index);
    if (!entry.decoded) return 1;
    if (lastEntrySize > 0) std::memcpy(buffer, entry.bytes.data(), lastEntrySize);
    return 0;
}

void closeArchive() { theArchive().close(); }
