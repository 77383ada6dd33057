// TrackSet: the tracks of one effect instance: its start/stop track and its
// value tracks by name and in the order they were added. Owns them all; the
// effect is referenced, not owned.
#pragma once

#include "time/TrackInterpolate.h"
#include "time/TrackStartStop.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Effect;

class TrackSet {
public:
    // Starts with an empty start/stop track of priority -1, which stands in
    // for a missing one: such an instance is never drawn.
    explicit TrackSet(std::string instanceName);

    const std::string& getName() const { return name; }
    Effect* getEffect() const { return effect; }
    void setEffect(Effect* instance) { effect = instance; }

    TrackStartStop& getStartStop() { return *startStop; }
    const TrackStartStop& getStartStop() const { return *startStop; }
    void setStartStop(std::unique_ptr<TrackStartStop> track) { startStop = std::move(track); }

    // Files the track under its name (a later track of the same name wins the
    // lookup) and appends it to the ordered list in every case.
    void addTrack(std::unique_ptr<TrackInterpolate> track);
    TrackInterpolate* getTrack(const std::string& trackName) const;
    int getTrackCount() const { return static_cast<int>(tracks.size()); }
    TrackInterpolate& getTrackAt(int index) const { return *tracks[static_cast<size_t>(index)]; }

    // Becomes `other` while keeping this set and its value tracks in place:
    // the start/stop keyframes and priority, each value track's keyframes
    // (a track `other` lacks is emptied, one only `other` has is added) and
    // its effect, when it names one. Pointing the effect to this set is the
    // caller's part.
    void takeOver(TrackSet&& other);

    // Puts every value track, present and later added, on this row rate.
    void setRowRate(int rate);

private:
    std::string name;
    Effect* effect = nullptr;
    std::unique_ptr<TrackStartStop> startStop;
    std::map<std::string, TrackInterpolate*> tracksByName;
    std::vector<std::unique_ptr<TrackInterpolate>> tracks;
    int rowRate = 20;
};
