/*
 * Advances the level by one frame per next() call, through attack and decay to release and Done.
 * Sustain has no stage of its own: decay settles on it until the gate closes.
 */
#include "forge/music/Envelope.h"

#include <cmath>

namespace {

// Coefficient that brings an exponential within 1% of its target in the given time.
float approachCoefficient(float seconds, float sampleRate) {
    // The extra frame avoids dividing by zero: a time of 0 seconds gives exp(-4.6), about 0.01, so
    // one step covers 99% of the way.
    return std::exp(-4.6f / (seconds * sampleRate + 1.0f));
}

}  // namespace

Envelope::Envelope(float attack, float decay, float sustain, float release, float sampleRate, long gateFrames)
    : attackStep(1.0f / (attack * sampleRate + 1.0f)),
      decayCoefficient(approachCoefficient(decay, sampleRate)),
      sustain(sustain),
      releaseCoefficient(approachCoefficient(release, sampleRate)),
      gateFrames(gateFrames) {}

float Envelope::next() {
    // The gate can close during the attack too; release then falls from the level reached so far.
    // A gate of 0 frames ends the note on the first call.
    if (frame++ == gateFrames && stage != Stage::Done) stage = Stage::Release;
    switch (stage) {
    case Stage::Attack:
        level += attackStep;
        if (level >= 1.0f) {
            level = 1.0f;
            stage = Stage::Decay;
        }
        break;
    case Stage::Decay:
        level = sustain + (level - sustain) * decayCoefficient;
        break;
    case Stage::Release:
        level *= releaseCoefficient;
        if (level < 1e-3f) {  // -60 dB: inaudible under the mix
            level = 0.0f;
            stage = Stage::Done;
        }
        break;
    case Stage::Done:
        break;
    }
    return level;
}
