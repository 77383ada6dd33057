// Envelope: attack, decay, sustain, release. Linear attack, exponential
// decay and release; the gate closes after a given number of frames.
#pragma once

class Envelope {
public:
    Envelope(float attack, float decay, float sustain, float release, float sampleRate, long gateFrames);

    float next();
    float value() const { return level; }
    bool finished() const { return stage == Stage::Done; }

private:
    enum class Stage { Attack, Decay, Release, Done };

    Stage stage = Stage::Attack;
    float level = 0.0f;
    float attackStep;
    float decayCoefficient;
    float sustain;
    float releaseCoefficient;
    long gateFrames;
    long frame = 0;
};
