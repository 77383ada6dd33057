// Vec3: three floats, the position, angle and colour triple of the scene code.
#pragma once

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    bool operator==(const Vec3&) const = default;
};
