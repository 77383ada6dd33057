/*
 * Stores coverage row by row and blurs it with a single routine that handles rows; transposing the
 * image lets the same routine blur the columns.
 */
#include "forge/font/Mask.h"

#include <algorithm>

Mask::Mask(int width, int height) : w(width), h(height), values(static_cast<size_t>(width) * height, 0.0f) {}

float Mask::sample(int x, int y) const {
    return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : at(x, y);
}

// Results collect in a separate row first, because the sliding sum still needs the unblurred
// values to the left of x.
void Mask::boxBlurRows(int radius) {
    std::vector<float> row(w);
    float norm = 1.0f / static_cast<float>(2 * radius + 1);
    for (int y = 0; y < h; ++y) {
        float sum = 0.0f;
        for (int x = -radius; x <= radius; ++x) sum += sample(x, y);
        for (int x = 0; x < w; ++x) {
            row[x] = sum * norm;
            // Slides the window by one pixel: with radius 1, moving from x = 0 to 1 adds pixel 2
            // and drops pixel -1, which counts as 0.
            sum += sample(x + radius + 1, y) - sample(x - radius, y);
        }
        std::copy(row.begin(), row.end(), values.begin() + static_cast<long>(y) * w);
    }
}

void Mask::transpose() {
    std::vector<float> turned(values.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) turned[static_cast<size_t>(x) * h + y] = at(x, y);
    }
    values.swap(turned);
    std::swap(w, h);
}

// The second transpose restores the original orientation.
Mask Mask::blurred(int radius) const {
    Mask result = *this;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 3; ++i) result.boxBlurRows(radius);
        result.transpose();
    }
    return result;
}
