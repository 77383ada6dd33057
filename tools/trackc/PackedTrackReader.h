// PackedTrackReader: reads a packed track directory ("index.list" and
// "track.data") back into a track container exactly as it was written:
// priorities as stored, targets by name, no instances needed. The dump's
// reading side.
//
// Index names are split at their first '.': "intro.track" is the start/stop
// track of instance "intro", "intro.alpha.track" its value track "alpha".
#pragma once

#include <string>

class TrackContainer;

class PackedTrackReader {
public:
    // False with getError() set when the directory cannot be read or holds a
    // name the timeline text cannot carry; bad blocks are reported on standard
    // output by the storage and also make the read fail.
    bool read(const std::string& directory, TrackContainer& container);
    const std::string& getError() const { return error; }

private:
    bool fail(const std::string& message);

    std::string error;
};
