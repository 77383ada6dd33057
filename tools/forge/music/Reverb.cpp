/*
 * Mixes both sends to mono and runs that signal through two separate chains, left and right, each
 * summing its combs and passing the sum through its allpasses in turn. The delay buffers carry
 * over between process() calls, so blocks must come in playing order.
 */
#include "forge/music/Reverb.h"

namespace {

// Mutually prime delay lengths in frames at 44.1 kHz.
const int combLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
const int allpassLengths[] = {556, 441, 341, 225};
constexpr int stereoSpread = 23;
constexpr float inputGain = 0.015f;
constexpr float wetGain = 3.0f;

}  // namespace

// The slot is read before it is overwritten, so the delay is exactly buffer.size() frames. store
// is a one-pole low-pass inside the loop: with more damping, each pass loses more treble.
float Reverb::Comb::run(float input, float feedback, float damping) {
    float output = buffer[position];
    store = output * (1.0f - damping) + store * damping;
    buffer[position] = input + store * feedback;
    if (++position == buffer.size()) position = 0;
    return output;
}

float Reverb::Allpass::run(float input) {
    float delayed = buffer[position];
    buffer[position] = input + delayed * 0.5f;
    if (++position == buffer.size()) position = 0;
    return delayed - input;
}

float Reverb::Channel::run(float input, float feedback, float damping) {
    float sum = 0.0f;
    for (Comb& comb : combs) sum += comb.run(input, feedback, damping);
    for (Allpass& allpass : allpasses) sum = allpass.run(sum);
    return sum;
}

// spread lengthens each delay, for example 1116 to 1139 frames on the right, so the two tails
// differ.
Reverb::Channel Reverb::makeChannel(int spread) {
    Channel channel;
    for (int length : combLengths) channel.combs.push_back({std::vector<float>(length + spread, 0.0f)});
    for (int length : allpassLengths) channel.allpasses.push_back({std::vector<float>(length + spread, 0.0f)});
    return channel;
}

// Size 0 to 1 maps to feedback 0.7 to 0.98; it has to stay below 1 for the tail to die out.
Reverb::Reverb(float size, float damping)
    : left(makeChannel(0)), right(makeChannel(stereoSpread)), feedback(0.7f + 0.28f * size), damping(0.4f * damping) {}

void Reverb::process(const float* sendLeft, const float* sendRight, float* outLeft, float* outRight, int frames) {
    for (int i = 0; i < frames; ++i) {
        float input = (sendLeft[i] + sendRight[i]) * inputGain;
        outLeft[i] += left.run(input, feedback, damping) * wetGain;
        outRight[i] += right.run(input, feedback, damping) * wetGain;
    }
}
