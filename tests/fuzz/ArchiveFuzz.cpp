// The resource archive opened from memory, every entry looked at.
#include "resources/ResourceArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ResourceArchive archive;
    archive.openMemory(data, size);
    for (size_t i = 0; i < archive.entryCount(); ++i) {
        const ResourceArchive::Entry& entry = archive.entry(static_cast<int>(i));
        if (entry.bytes.size() != entry.size) __builtin_trap();
        archive.find(entry.name);
    }
    return 0;
}
