// Synthesizer: plays a Score. It turns the placed patterns into timed hits,
// runs the voices block by block (ramps applied per block, hits started on
// their exact frame), ducks the voices that ask for it under the kick, adds
// echo and room, and limits the master bus. Every noise is seeded from the
// score, so two renders give the same samples.
#pragma once

#include "forge/music/EchoDelay.h"
#include "forge/music/Limiter.h"
#include "forge/music/Reverb.h"
#include "forge/music/Score.h"
#include "forge/music/Voice.h"

#include <cstdint>
#include <memory>
#include <vector>

class Synthesizer {
public:
    // Plays barCount bars from firstBar (1-based); barCount 0 plays to the end.
    explicit Synthesizer(const Score& score, int firstBar = 1, int barCount = 0);

    int64_t totalFrames() const { return endFrame - startFrame; }
    // First frame of a bar (1-based) counted from the start of the song.
    int64_t barFrame(int bar) const;

    // Writes up to frames interleaved stereo frames; returns how many, 0 at the end.
    size_t render(float* interleaved, size_t frames);

private:
    struct Event {
        int64_t start;
        long gate;
        int voice;
        const PatternHit* hit;
        uint32_t seed;
    };

    int64_t stepFrame(int64_t step) const;
    void collectEvents();
    void startDueEvents();
    void applyRamps();
    void mix(float* interleaved, int frames);
    void mixSpan(float* interleaved, int frames);

    const Score& score;
    double framesPerStep;
    int64_t startFrame;
    int64_t endFrame;
    int64_t mixPosition;
    int64_t outputPosition;
    int64_t lastKick;
    std::vector<Event> events;
    size_t nextEvent = 0;
    std::vector<std::unique_ptr<Voice>> voices;
    EchoDelay echo;
    Reverb room;
    Limiter limiter;
    float masterLevel = 1.0f;
    float dcLeft[2] = {0.0f, 0.0f};
    float dcRight[2] = {0.0f, 0.0f};
    std::vector<float> duck;
    std::vector<float> buses;  // dry, echo send, room send, echo return and room return, left and right
};
