// Mask: a single-channel coverage image (0..1) for text and shapes, with a
// blur to turn a shape into its glow.
#pragma once

#include <cstddef>
#include <vector>

class Mask {
public:
    Mask(int width, int height);

    int width() const { return w; }
    int height() const { return h; }
    float& at(int x, int y) { return values[static_cast<size_t>(y) * w + x]; }
    float at(int x, int y) const { return values[static_cast<size_t>(y) * w + x]; }
    // 0 outside the mask.
    float sample(int x, int y) const;
    // Three box blurs of the given radius: close to a Gaussian.
    Mask blurred(int radius) const;

private:
    void boxBlurRows(int radius);
    void transpose();

    int w;
    int h;
    std::vector<float> values;
};
