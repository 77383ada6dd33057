// EchoDelay: a ping-pong delay whose repeats bounce between the channels and
// grow darker, so echoes sit behind the dry lead instead of on top of it.
#pragma once

#include <cstddef>
#include <vector>

class EchoDelay {
public:
    EchoDelay(int delayFrames, float feedback);

    // Reads the send buses and adds the echoes to the outputs.
    void process(const float* sendLeft, const float* sendRight, float* outLeft, float* outRight, int frames);

private:
    std::vector<float> left;
    std::vector<float> right;
    float feedback;
    float damped = 0.0f;
    size_t position = 0;
};
