#include "time/TrackSet.h"

TrackSet::TrackSet(std::string instanceName)
    : name(std::move(instanceName)), startStop(std::make_unique<TrackStartStop>(-1)) {}

void TrackSet::addTrack(std::unique_ptr<TrackInterpolate> track) {
    track->setRowRate(rowRate);
    tracksByName[track->getName()] = track.get();
    tracks.push_back(std::move(track));
}

TrackInterpolate* TrackSet::getTrack(const std::string& trackName) const {
    auto found = tracksByName.find(trackName);
    return found == tracksByName.end() ? nullptr : found->second;
}

void TrackSet::setRowRate(int rate) {
    rowRate = rate;
    for (auto& track : tracks) track->setRowRate(rate);
}
