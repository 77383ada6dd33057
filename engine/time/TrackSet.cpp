/*
 * Holds the tracks of one instance and lets takeOver change their contents while the track objects
 * stay where they are, so pointers to them remain valid.
 */
#include "time/TrackSet.h"

TrackSet::TrackSet(std::string instanceName)
    : name(std::move(instanceName)), startStop(std::make_unique<TrackStartStop>(-1)) {}

void TrackSet::addTrack(std::unique_ptr<TrackInterpolate> track) {
    track->setRowRate(rowRate);
    // The map borrows the pointer before ownership moves into the vector; the track itself stays
    // put when the vector grows.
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

void TrackSet::takeOver(TrackSet&& other) {
    startStop->replaceKeyframes(*other.startStop);
    startStop->setPriority(other.startStop->getPriority());
    for (auto& track : tracks) {
        const TrackInterpolate* replacement = other.getTrack(track->getName());
        track->replaceKeyframes(replacement ? *replacement : TrackInterpolate(track->getName()));
    }
    // Moved tracks leave null pointers in other.tracks, so other is fit only to be destroyed
    // afterwards.
    for (auto& track : other.tracks)
        if (!getTrack(track->getName())) addTrack(std::move(track));
    if (other.effect) effect = other.effect;
}
