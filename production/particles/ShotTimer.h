// ShotTimer: when the tanks fire. A shot needs the "boom" track above 0.5 and
// more than 500 ms since the last shot; the counter keeps running while boom
// is low, so the first frame above 0.5 after a pause fires at once.
#pragma once

#include <cstdint>

class ShotTimer {
public:
    static constexpr uint32_t intervalMs = 500;
    static constexpr float threshold = 0.5f;

    // Counts the frame's delta (as unsigned milliseconds); true when this frame fires.
    bool update(float boom, int32_t deltaMs);
    uint32_t sinceShot() const { return elapsed; }

private:
    uint32_t elapsed = 0;
};
