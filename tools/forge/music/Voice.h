// Voice: one instrument track of the song. It starts sounds for the hits it
// is given, mixes them, and sends the result through its low-pass, the
// kick's ducking, level and pan to the dry, echo and room buses.
#pragma once

#include "forge/music/Score.h"
#include "forge/music/Sound.h"
#include "forge/music/SvFilter.h"

#include <cstdint>
#include <memory>
#include <vector>

struct MixBuses {
    float* dryLeft;
    float* dryRight;
    float* echoLeft;
    float* echoRight;
    float* roomLeft;
    float* roomRight;
};

class Voice {
public:
    Voice(const ScoreVoice& voice, int maxFrames);

    VoiceKind kind() const { return voiceKind; }
    const VoiceSettings& baseSettings() const { return base; }
    // The settings in force for the next block (base values moved by ramps).
    VoiceSettings& settings() { return current; }

    void start(const PatternHit& hit, long gateFrames, uint32_t seed);
    // duck holds the kick's ducking envelope (0..1) for each frame.
    void render(int frames, const float* duck, const MixBuses& buses);

private:
    void applyTone(int frames);

    VoiceKind voiceKind;
    VoiceSettings base;
    VoiceSettings current;
    std::vector<std::unique_ptr<Sound>> sounds;
    std::vector<float> left;
    std::vector<float> right;
    SvFilter leftTone;
    SvFilter rightTone;
};
