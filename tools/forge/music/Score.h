// Score: the parsed song. Voices with their settings, patterns of hits on a
// grid of sixteen steps per bar, the bars each pattern plays in, and ramps
// that move a setting across bars. Plain records; ScoreParser fills them and
// Synthesizer plays them.
#pragma once

#include "forge/music/VoiceSettings.h"

#include <cstdint>
#include <string>
#include <vector>

struct ScoreVoice {
    std::string name;
    VoiceKind kind = VoiceKind::Saw;
    VoiceSettings settings;
};

// One note, chord or drum hit. Steps count from the start of the pattern.
struct PatternHit {
    int step = 0;
    int length = 1;          // in steps, ties included
    std::vector<int> notes;  // MIDI note numbers; empty for drum hits
    float velocity = 1.0f;
};

struct Pattern {
    std::string name;
    int voice = 0;
    int bars = 0;
    std::vector<PatternHit> hits;
};

// A pattern played from the first to the last bar (1-based, inclusive),
// looping when the range is longer than the pattern.
struct Placement {
    int firstBar = 1;
    int lastBar = 1;
    int pattern = 0;
};

// A setting moving linearly from the start of firstBar to the end of lastBar;
// it keeps its end value afterwards. voice -1 is the master bus (level only).
struct Ramp {
    int firstBar = 1;
    int lastBar = 1;
    int voice = -1;
    std::string setting;
    float from = 0.0f;
    float to = 0.0f;
};

struct Score {
    static constexpr int stepsPerBar = 16;

    float tempo = 120.0f;     // beats per minute, four beats per bar
    int bars = 0;
    uint32_t seed = 1;
    float echoBeats = 0.75f;  // delay time
    float echoFeedback = 0.35f;
    float roomSize = 0.8f;    // reverb
    float roomDamping = 0.4f;
    std::vector<ScoreVoice> voices;
    std::vector<Pattern> patterns;
    std::vector<Placement> placements;
    std::vector<Ramp> ramps;
};
