// Reverb: the classic parallel-comb and series-allpass room (after Schroeder
// and Moorer), with a slightly different tuning per channel for width.
#pragma once

#include <cstddef>
#include <vector>

class Reverb {
public:
    Reverb(float size, float damping);

    // Reads the send buses and adds the room to the outputs.
    void process(const float* sendLeft, const float* sendRight, float* outLeft, float* outRight, int frames);

private:
    struct Comb {
        std::vector<float> buffer;
        size_t position = 0;
        float store = 0.0f;
        float run(float input, float feedback, float damping);
    };
    struct Allpass {
        std::vector<float> buffer;
        size_t position = 0;
        float run(float input);
    };
    struct Channel {
        std::vector<Comb> combs;
        std::vector<Allpass> allpasses;
        float run(float input, float feedback, float damping);
    };

    static Channel makeChannel(int spread);

    Channel left;
    Channel right;
    float feedback;
    float damping;
};
