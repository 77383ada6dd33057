/*
 * The constructor lays out the formations once; afterwards morph() only reads them and rewrites
 * the current slots, so frames do not build on one another and may come in any order. Rings and
 * grids fill the same droid indices, which pairs a droid's place in one formation with its place
 * in the next. morph() clamps its formation numbers, while slot() and current() index unchecked.
 */
#include "FormationSet.h"

#include "core/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr float gridYaw = 90.0f;
constexpr float gridFront = -12.0f;
constexpr float ringYaw = 540.0f;

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

Vec3 lerp(const Vec3& a, const Vec3& b, float u) {
    return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, a.z + (b.z - a.z) * u};
}

}  // namespace

FormationSet::FormationSet() {
    layRings();
    layGrid(SideGrid, 56.0f);
    layGrid(CentredGrid, -56.0f);
}

// Ring k walks round a rectangle of (28 - 2k) x (8 - 2k) droids; the polar
// angle carries on from ring to ring, the yaw starts again with each ring.
void FormationSet::layRings() {
    // Runs on across the rings: they hold 68, 60, 52 and 44 droids, together exactly the 224
    // slots. A change to columns, rows or ringCount must keep that sum, or slots stay empty or the
    // array is overrun.
    int j = 0;
    float a = 0.0f;
    for (int k = 0; k < ringCount; ++k) {
        const int c = columns - 2 * k;
        const int r = rows - 2 * k;
        // Two long sides without their corners plus two full short sides: 2 * 26 + 2 * 8 = 68 for
        // the outer ring.
        const int n = 2 * (c - 2) + 2 * r;
        const float radius = outerRadius - ringStep * static_cast<float>(k);
        const float s = 360.0f / static_cast<float>(n);
        float y = 0.0f;
        for (int i = 0; i < n; ++i, ++j) {
            // Yaw is interpolated as a plain number, not the shortest way round: from the grid's
            // 90 the first droid of a ring turns 450 degrees to 540, the last of the outer ring
            // only about 95.
            formations[Rings][j] = {{radius * std::sin(radians(a)), height, radius * std::cos(radians(a))},
                                    {0.0f, ringYaw - y, 0.0f}};
            a += s;
            y += s;
        }
    }
}

void FormationSet::layGrid(Formation formation, float left) {
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Row by row: x runs from left to left + 108, z from -12 to 16.
            formations[formation][columns * r + c] = {
                {left + spacing * static_cast<float>(c), height, gridFront + spacing * static_cast<float>(r)},
                {0.0f, gridYaw, 0.0f}};
        }
    }
}

int FormationSet::clampFormation(int formation) { return std::clamp(formation, 0, formationCount - 1); }

int FormationSet::formationNumber(float value) {
    // Written as a negated test so that NaN, which fails every comparison, also ends here.
    if (!(value >= 0.0f)) return 0;
    // The upper limit is applied while still a float, because converting a float too large for an
    // int is undefined.
    return clampFormation(static_cast<int>(std::min(std::floor(value), static_cast<float>(formationCount - 1))));
}

void FormationSet::morph(int from, int to, float u) {
    const auto& a = formations[clampFormation(from)];
    const auto& b = formations[clampFormation(to)];
    for (int i = 0; i < droidCount; ++i) {
        // u is not clamped; outside 0 ... 1 the droids overshoot the two formations.
        currentSlots[i] = {lerp(a[i].position, b[i].position, u), lerp(a[i].rotation, b[i].rotation, u)};
    }
}

float FormationSet::bobOffset(float phase, float bobSeconds) { return bobAmplitude * std::sin(phase + bobSeconds); }

std::vector<float> FormationSet::seededPhases(unsigned seed) {
    // Restarts the process-wide generator, so other users of rand() are affected too.
    std::srand(seed);
    std::vector<float> phases(droidCount);
    for (float& phase : phases) phase = static_cast<float>(runtimeRand()) / 32767.0f * 360.0f;
    return phases;
}
