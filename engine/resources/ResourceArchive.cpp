#include "resources/ResourceArchive.h"

#include <archive.h>
#include <archive_entry.h>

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

bool readEntryData(archive* reader, ResourceArchive::Entry& entry) {
    entry.bytes.resize(entry.size);
    size_t done = 0;
    while (done < entry.bytes.size()) {
        const la_ssize_t got = archive_read_data(reader, entry.bytes.data() + done, entry.bytes.size() - done);
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    if (done != entry.bytes.size()) {
        entry.bytes.clear();
        return false;
    }
    return true;
}

}  // namespace

bool ResourceArchive::open(const std::string& path) {
    close();
    const Utf8LocaleScope utf8Names;
    std::unique_ptr<archive, ArchiveDeleter> reader(archive_read_new());
    archive_read_support_format_7zip(reader.get());
    archive_read_support_filter_all(reader.get());
    if (archive_read_open_filename(reader.get(), path.c_str(), 1 << 16) != ARCHIVE_OK) return false;

    archive_entry* header = nullptr;
    int status;
    while ((status = archive_read_next_header(reader.get(), &header)) == ARCHIVE_OK || status == ARCHIVE_WARN) {
        Entry entry;
        const char* utf8 = archive_entry_pathname_utf8(header);
        const char* plain = archive_entry_pathname(header);
        entry.name = utf8 ? utf8 : (plain ? plain : "");
        const la_int64_t size = archive_entry_size_is_set(header) ? archive_entry_size(header) : 0;
        entry.size = static_cast<uint32_t>(size);
        if (archive_entry_filetype(header) == AE_IFDIR || size <= 0) {
            entry.size = archive_entry_filetype(header) == AE_IFDIR ? 0 : entry.size;
            entry.decoded = true;
        } else {
            entry.decoded = readEntryData(reader.get(), entry);
        }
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
