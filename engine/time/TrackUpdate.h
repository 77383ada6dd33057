// TrackUpdate: puts edited keyframes into the tracks of a running demo.
// Effects keep the track pointers they took at init, so the tracks stay where
// they are and only their keyframes (and the drawing order) change.
#pragma once

#include "time/TrackStorage.h"

#include <string>

class TrackContainer;

class TrackUpdate {
public:
    // The instances and their value tracks, one per line ("intro",
    // "intro:alpha"), in name order. Two containers of equal layout differ
    // only in keyframes and priorities.
    static std::string layout(const TrackContainer& container);

    // Copies edited's start/stop keyframes (targets resolved by lookup, as at
    // load), priorities and value keyframes into live's tracks of the same
    // names, then builds the drawing order again. What edited does not have
    // is emptied in live, as a missing track is at load (priority -1); names
    // live does not have are skipped. False, with nothing changed, when a
    // start/stop track of edited does not alternate start, stop, ...
    static bool apply(const TrackContainer& edited, TrackContainer& live, const TrackStorage::TargetLookup& lookup);
};
