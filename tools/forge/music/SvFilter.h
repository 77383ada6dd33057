// SvFilter: a state-variable filter in trapezoidal form. It stays stable
// while the cutoff moves every few samples, which the swept voices need.
#pragma once

struct FilterOutputs {
    float low;
    float band;
    float high;
};

class SvFilter {
public:
    // resonance 0 (gentle) .. 0.95 (ringing); the cutoff is kept below Nyquist.
    void setup(float cutoffHz, float resonance, float sampleRate);
    FilterOutputs tick(float input) {
        float v3 = input - state2;
        float v1 = a1 * state1 + a2 * v3;
        float v2 = state2 + a2 * state1 + a3 * v3;
        state1 = 2.0f * v1 - state1;
        state2 = 2.0f * v2 - state2;
        return {v2, v1, input - k * v1 - v2};
    }

private:
    float k = 2.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
    float state1 = 0.0f;
    float state2 = 0.0f;
};
