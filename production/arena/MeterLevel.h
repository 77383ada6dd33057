// MeterLevel: the arena's volume meter level for one channel, a running
// filter over the spectrum: each frame the 64 values are added to the level
// and the sum scaled by 30/64, so the level keeps 30/64 of itself each frame
// and silence lets it decay towards 0. No OpenGL.
#pragma once

class MeterLevel {
public:
    static constexpr int spectrumSize = 64;

    // One frame: level = (level + sum of values) / 64 x 30.
    float step(const float* values);
    float get() const { return level; }

private:
    float level = 0.0f;
};
