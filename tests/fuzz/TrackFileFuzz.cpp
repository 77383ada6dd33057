// The single-file track readers: the input read as a start/stop track file
// and as a value track file, as the storage reads one file per track.
#include "resources/FileBuffer.h"
#include "time/TrackInterpolate.h"
#include "time/TrackStartStop.h"
#include "time/TrackStorage.h"

#include <iostream>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::cout.setstate(std::ios::failbit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TrackStorage storage("tracks");
    FileBuffer startStop("a.track");
    startStop.appendString(bytes);
    std::unique_ptr<TrackStartStop> track = storage.readStartStopTrack(startStop, "a");
    track->validate();
    track->isActive(100);
    FileBuffer value("a.x.track");
    value.appendString(bytes);
    storage.readInterpolateTrack(value, "a", "x")->getValue(5000);
    return 0;
}
