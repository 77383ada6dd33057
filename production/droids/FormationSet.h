// FormationSet: where each of the 224 droids stands in the three stored
// formations and where it is now. Formation 0 is a 28 x 8 parade grid off to
// the side, formation 1 the same grid centred, formation 2 four concentric
// rectangles of rings facing inwards. morph() moves every droid linearly from
// one formation to another. Plain arithmetic, no GL.
#pragma once

#include "scene/Vec3.h"

#include <array>
#include <vector>

class FormationSet {
public:
    static constexpr int columns = 28;
    static constexpr int rows = 8;
    static constexpr int droidCount = columns * rows;
    static constexpr int formationCount = 3;
    static constexpr float spacing = 4.0f;
    static constexpr float height = 3.5f;
    static constexpr float outerRadius = 42.0f;
    static constexpr float ringStep = 3.25f;
    static constexpr int ringCount = 4;
    static constexpr float bobAmplitude = 0.5f;

    enum Formation { SideGrid = 0, CentredGrid = 1, Rings = 2 };

    struct Slot {
        Vec3 position;
        Vec3 rotation;  // Euler angles in degrees
    };

    // All three formations laid out; every droid at the origin.
    FormationSet();

    const Slot& slot(int formation, int droid) const { return formations[formation][droid]; }
    const Slot& current(int droid) const { return currentSlots[droid]; }

    // Each droid at from + (to - from) * u, per component. Formation numbers
    // outside 0 ... 2 are clamped to the nearest one.
    void morph(int from, int to, float u);

    static int clampFormation(int formation);
    // A track value as a formation number: rounded down, then clamped (NaN reads 0).
    static int formationNumber(float value);
    // The bob of a droid: its phase (stored in degrees) enters the sine as radians.
    static float bobOffset(float phase, float bobSeconds);
    // Phases 0 ... 360 from the runtime generator, one per droid, after srand(seed).
    static std::vector<float> seededPhases(unsigned seed);

private:
    void layGrid(Formation formation, float left);
    void layRings();

    std::array<std::array<Slot, droidCount>, formationCount> formations{};
    std::array<Slot, droidCount> currentSlots{};
};
