// ResourceArchive: the one open 7z archive the resources come from.
//
// libarchive reads a 7z file strictly front to back, so looking entries up
// by rescanning would cost a pass per lookup. Opening the archive therefore
// decodes every entry once into memory; lookups are then a scan of the entry
// list and extraction is a copy. An entry that failed to decode stays listed
// (so its size is known) but cannot be extracted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct archive;

class ResourceArchive {
public:
    struct Entry {
        std::string name;
        uint32_t size = 0;
        bool decoded = false;
        std::vector<uint8_t> bytes;
    };

    // False when the file is no readable archive, or is not a plain file
    // (then without opening it, and with getRefusal saying what it is).
    bool open(const std::string& path);
    // The same from bytes in memory, which must outlive the call only.
    bool openMemory(const uint8_t* bytes, size_t size);
    void close();
    int find(const std::string& name) const;
    const Entry& entry(int index) const { return entries[static_cast<size_t>(index)]; }
    size_t entryCount() const { return entries.size(); }
    // Why the last open refused the name without reading it ("it is a FIFO,
    // not a file"); empty when it did not.
    const std::string& getRefusal() const { return refusal; }

private:
    bool readEntries(archive* reader);

    std::vector<Entry> entries;
    std::string refusal;
};

// The process-wide archive behind the resource access functions.
bool openArchive(const std::string& path);
const std::string& archiveRefusal();
int findArchiveEntry(const std::string& name);
int64_t getArchiveEntrySize(const std::string& name);
int extractArchiveEntry(const std::string& name, uint8_t* buffer);
void closeArchive();
