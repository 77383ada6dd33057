/*
 * Adds up frame deltas and restarts the count only when a shot fires.
 */
#include "ShotTimer.h"

bool ShotTimer::update(float boom, int32_t deltaMs) {
    elapsed += static_cast<uint32_t>(deltaMs);
    if (boom > threshold && elapsed > intervalMs) {
        elapsed = 0;
        return true;
    }
    return false;
}
