// SawOscillator: a band-limited sawtooth (polyBLEP), so high notes do not
// alias into audible whistles.
#pragma once

class SawOscillator {
public:
    void setFrequency(float hz, float sampleRate) { increment = hz / sampleRate; }
    void setPhase(float phase) { this->phase = phase; }
    float next() {
        float value = 2.0f * phase - 1.0f - polyBlep(phase, increment);
        phase += increment;
        if (phase >= 1.0f) phase -= 1.0f;
        return value;
    }

private:
    // Smooths the jump of the saw over one sample on either side of the wrap.
    static float polyBlep(float t, float dt) {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0f;
        }
        if (t > 1.0f - dt) {
            t = (t - 1.0f) / dt;
            return t * t + t + t + 1.0f;
        }
        return 0.0f;
    }

    float phase = 0.0f;
    float increment = 0.0f;
};
