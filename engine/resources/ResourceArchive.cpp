#include "resources/ResourceArchive.h"

#include "resources/SevenZipHeaderCheck.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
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
bool headerPasses(int fd, uint64_t size) {
    return SevenZipHeaderCheck(size, [fd](uint64_t offset, size_t count, std::vector<uint8_t>& bytes) {
               bytes.resize(count);
               return pread(fd, bytes.data(), count, static_cast<off_t>(offset)) == static_cast<ssize_t>(count);
           }).passes();
}

// What a name that is not a plain file is, for the message refusing it.
std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

// Closes a file descriptor at the end of its scope.
struct DescriptorCloser {
    int fd;
    ~DescriptorCloser() { ::close(fd); }
};

bool headerPasses(const uint8_t* archive, size_t size) {
    return SevenZipHeaderCheck(size, [archive, size](uint64_t offset, size_t count, std::vector<uint8_t>& bytes) {
               if (offset > size || count > size - offset) return false;
               bytes.assign(archive + offset, archive + offset + count);
               return true;
           }).passes();
}

}  // namespace

// Only a plain file is opened: the open of a FIFO would wait for a writer,
// and a device or a folder is no archive. The name is checked first and the
// opened file again, in case the name changed in between.
bool ResourceArchive::open(const std::string& path) {
    close();
    refusal.clear();
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        refusal = "it is " + kindOf(info.st_mode) + ", not a file";
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const DescriptorCloser closer{fd};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        refusal = "it is " + kindOf(info.st_mode) + ", not a file";
        return false;
    }
    if (!headerPasses(fd, static_cast<uint64_t>(info.st_size))) return false;
    const Utf8LocaleScope utf8Names;
    std::unique_ptr<archive, ArchiveDeleter> reader = newReader();
    if (archive_read_open_fd(reader.get(), fd, 1 << 16) != ARCHIVE_OK) return false;
    return readEntries(reader.get());
}

bool ResourceArchive::openMemory(const uint8_t* bytes, size_t size) {
    close();
    refusal.clear();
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

const std::string& archiveRefusal() { return theArchive().getRefusal(); }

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
