// PerlinNoise: two-dimensional value noise summed over octaves, the field
// that pushes the waving flag's cloth. Each octave doubles the frequency and
// scales the weight by the persistence; the sum is mapped from -1..1 to 0..1
// and clamped to the field's range. Plain arithmetic, no OpenGL.
#pragma once

#include <cstdint>
#include <vector>

class PerlinNoise {
public:
    PerlinNoise(float amplitude, float frequency, float persistence, int octaves);

    // minimum = lo, maximum = hi, amplitude = |hi - lo|.
    void setRange(float lo, float hi);
    // The lattice hash's constants: hash(k) = 1 - ((k (k k P + Q) + R) & 0x7fffffff) / S
    // after k = (k << 13) ^ k; other constants give another field.
    void setHash(int32_t p, int32_t q, int32_t r, float s);

    float value(float x, float y) const;
    // value(xs[c], ys[r]) for every column c and row r into out[r * columns + c],
    // with each axis's lattice corners and weights worked out once per octave.
    void valueGrid(const float* xs, int columns, const float* ys, int rows, float* out) const;

    // The lattice value of integer k, in -1..1.
    float hash(int32_t k) const;
    // One octave: the four lattice values around (x, y) blended with cosine weights.
    float noise2(float x, float y) const;

    float getAmplitude() const { return amplitude; }
    float getMinimum() const { return minimum; }
    float getMaximum() const { return maximum; }

private:
    // The lower lattice corner and the cosine weight of one coordinate.
    struct Axis {
        int32_t corner;
        float weight;
    };
    static Axis axis(float coordinate);
    // The lattice value at corner (x, y).
    float hashAt(int32_t x, int32_t y) const;
    float blend(int32_t x0, float wx, int32_t y0, float wy) const;

    float amplitude;
    float frequency;
    float persistence;
    int octaves;
    int32_t hashP = 15731;
    int32_t hashQ = 789221;
    int32_t hashR = 1376312589;
    float hashS = 1073741824.0f;
    float minimum = 0.0f;
    float maximum;
};
