// StarterTune: the forge's own tracker module, a 15-second loop in A minor
// for new productions to start from: a bass line, a lead melody, a chord
// arpeggio and a four-on-the-floor kick with hats, eight bars of 125 BPM in
// two ProTracker patterns. The same bytes every time.
#pragma once

#include "forge/music/ProTrackerModule.h"

class StarterTune {
public:
    static constexpr int bars = 8;
    static constexpr int rowsPerBar = 16;

    static ProTrackerModule compose();

private:
    static void addSamples(ProTrackerModule& module);
    static void writeBar(ProTrackerModule::Pattern& pattern, int bar, int firstRow);
};
