// The demo's packed track reader: the input holds "index.list", then
// "track.data". The instances are the names the index lists (up to the first
// '.'), each declaring the value tracks the index names for it, so every
// block the index points to is read.
#include "FuzzInput.h"
#include "core/Effect.h"
#include "resources/FileBuffer.h"
#include "resources/ResourceAccess.h"
#include "time/TrackContainer.h"
#include "time/TrackInterpolate.h"
#include "time/TrackStorage.h"

#include <iostream>
#include <map>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_input::enterScratchDirectory();
    setResourceMode(Files);
    std::cout.setstate(std::ios::failbit);
    return 0;
}

namespace {

// Instance name -> its value tracks, from the names of an index's entries.
std::map<std::string, std::unique_ptr<Effect>> instancesOf(const std::vector<TrackIndexEntry>& entries) {
    std::map<std::string, std::unique_ptr<Effect>> instances;
    for (const TrackIndexEntry& entry : entries) {
        const size_t dot = entry.name.find('.');
        std::unique_ptr<Effect>& instance = instances[entry.name.substr(0, dot)];
        if (!instance) instance = std::make_unique<Effect>();
        const std::string suffix = ".track";
        const size_t last = entry.name.rfind(suffix);
        if (dot != std::string::npos && last != std::string::npos && last > dot)
            instance->declareTrack(entry.name.substr(dot + 1, last - dot - 1));
    }
    return instances;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = fuzz_input::split(data, size, 2);
    fuzz_input::writeFile("tracks/index.list", parts[0]);
    fuzz_input::writeFile("tracks/track.data", parts[1]);
    TrackStorage storage("tracks/");
    std::vector<TrackIndexEntry> entries;
    {
        FileBuffer index("tracks/index.list");
        index.appendString(parts[0]);
        storage.readIndex(index, entries);
    }
    if (entries.size() > 64) entries.resize(64);
    std::map<std::string, std::unique_ptr<Effect>> instances = instancesOf(entries);
    std::vector<std::string> names;
    std::vector<Effect*> effects;
    for (auto& [name, instance] : instances) {
        names.push_back(name);
        effects.push_back(instance.get());
    }
    std::unique_ptr<TrackContainer> container = storage.buildContainer(names, effects);
    container->setRowRate(20);
    container->validate();
    for (const auto& [name, set] : container->getSets()) {
        set->getStartStop().isActive(7);
        for (int i = 0; i < set->getTrackCount(); ++i) set->getTrackAt(i).getValue(12345);
    }
    return 0;
}
