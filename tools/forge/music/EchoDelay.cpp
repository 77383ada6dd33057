/*
 * Two ring buffers share one position and feed each other: the mixed send enters the left line,
 * the left echo passes to the right, and the smoothed right echo returns to the left.
 */
#include "forge/music/EchoDelay.h"

#include <algorithm>

// At least one frame, so that position always has a valid slot.
EchoDelay::EchoDelay(int delayFrames, float feedback)
    : left(std::max(delayFrames, 1), 0.0f), right(std::max(delayFrames, 1), 0.0f), feedback(feedback) {}

void EchoDelay::process(const float* sendLeft, const float* sendRight, float* outLeft, float* outRight, int frames) {
    for (int i = 0; i < frames; ++i) {
        float echoLeft = left[position];
        float echoRight = right[position];
        damped += 0.45f * (echoRight - damped);
        left[position] = 0.5f * (sendLeft[i] + sendRight[i]) + damped * feedback;
        right[position] = echoLeft * feedback;
        outLeft[i] += echoLeft;
        outRight[i] += echoRight;
        if (++position == left.size()) position = 0;
    }
}
