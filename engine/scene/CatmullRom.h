// The Catmull-Rom spline through P1 (f = 0) and P2 (f = 1), shaped by the
// neighbours P0 and P3. Shared by the node animations and the camera paths.
#pragma once

inline float catmullRom(float p0, float p1, float p2, float p3, float f) {
    const float f2 = f * f;
    const float f3 = f2 * f;
    return 0.5f * ((2 * f2 - f3 - f) * p0 + (3 * f3 - 5 * f2 + 2) * p1 + (4 * f2 - 3 * f3 + f) * p2 + (f3 - f2) * p3);
}
