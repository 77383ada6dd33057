// TracerSlots: the tracer rounds of one tank. A shot takes the next of eight
// slots (the ninth reuses the first): it starts 5 units in front of the
// barrel, along the barrel's y axis, and its 10-unit dash travels 100 units
// in one second. Ages fall with the frame delta only, so tracers freeze
// while the clock is paused.
#pragma once

#include "scene/Matrix4.h"
#include "scene/Vec3.h"

#include <array>
#include <cstdint>
#include <vector>

class TracerSlots {
public:
    static constexpr int slotCount = 8;
    static constexpr float muzzleOffset = 5.0f;
    static constexpr float range = 100.0f;

    struct Segment {
        Vec3 from;
        Vec3 to;
    };

    // A new tracer from the barrel's matrix (column 1 its axis, column 3 its place).
    void fire(const Matrix4& barrel);
    // Ages every live tracer by deltaMs and returns the dashes to draw this
    // frame, including those whose age has just reached 0.
    std::vector<Segment> advance(int32_t deltaMs);

    const Vec3& direction(int slot) const { return directions[slot]; }
    const Vec3& origin(int slot) const { return origins[slot]; }
    float age(int slot) const { return ages[slot]; }
    int nextSlot() const { return nextShot; }

private:
    std::array<Vec3, slotCount> directions{};
    std::array<Vec3, slotCount> origins{};
    std::array<float, slotCount> ages{};
    int nextShot = 0;
};
