/*
 * Samples a value track at a time in milliseconds: getValue finds the keyframes on either side of
 * the current row, turns the time into a fraction of the gap and blends the two values by the
 * earlier keyframe's kind. No position is remembered between calls, so times may come in any
 * order.
 */
#include "time/TrackInterpolate.h"

#include "time/DemoTime.h"

#include <cmath>
#include <numbers>

namespace {

float linear(float a, float b, float t) { return a + (b - a) * t; }

// Fast start, slow end.
float easeOut(float a, float b, float t) {
    // Half way from 0 to 10 the cosine is about 0.71, so the value is already about 7.1; easeIn
    // gives about 2.9 there.
    const float d = static_cast<float>(std::cos((1.0f - t) * std::numbers::pi * 0.5));
    return a + (b - a) * d;
}

// Slow start, fast end.
float easeIn(float a, float b, float t) {
    const float d = static_cast<float>(std::cos(t * std::numbers::pi * 0.5));
    return a + (b - a) * (1.0f - d);
}

float quadratic(float a, float b, float t) {
    const float t2 = t * t;
    return a + (b - a) * t2;
}

float interpolate(uint32_t kind, float a, float b, float t) {
    switch (kind) {
        case EaseOut: return easeOut(a, b, t);
        case EaseIn: return easeIn(a, b, t);
        case Hold: return a;
        case Quadratic: return quadratic(a, b, t);
        // A kind that matches no case, such as an unknown number from a file, blends linearly.
        default: return linear(a, b, t);
    }
}

}  // namespace

TrackInterpolate::TrackInterpolate(std::string name) : name(std::move(name)) {}

void TrackInterpolate::setRowRate(int rate) {
    rowRate = rate;
    rowLengthMs = 1000.0L / rate;
}

float TrackInterpolate::getValue(uint32_t timeMs) const {
    if (keyframes.empty()) return 0.0f;
    const auto row = static_cast<uint32_t>(demo_time::rowAt(timeMs, rowRate));
    const size_t next = firstAfter(row);
    if (next == 0) return keyframes.front().value;
    const InterpolateKeyframe& before = keyframes[next - 1];
    if (next == keyframes.size()) return before.value;
    const InterpolateKeyframe& after = keyframes[next];

    // The fraction uses the exact time, so the value moves within a row too.
    const float x = static_cast<float>(timeMs / rowLengthMs);
    // Rows are unique and ascending, so the divisor is at least 1. With keyframes at rows 0 and 10
    // and 20 rows per second, 275 ms gives x = 5.5 and t = 0.55.
    const float t = (x - static_cast<float>(before.row)) / static_cast<float>(after.row - before.row);
    return interpolate(before.interpolation, before.value, after.value, t);
}

void TrackInterpolate::collectKeyframes(uint32_t fromRow, uint32_t toRow,
                                        std::vector<InterpolateKeyframe>& list) const {
    size_t i = firstAtOrAfter(fromRow);
    if (i == keyframes.size()) return;
    if (keyframes[i].row > toRow) {
        list.push_back(keyframes[i]);
        return;
    }
    // A keyframe exactly at fromRow fixes the curve there, so its predecessor is added only
    // otherwise. Keyframes at 0, 10, 20 and 30 give 0, 10 and 20 for rows 5 to 15.
    if (keyframes[i].row > fromRow && i > 0) list.push_back(keyframes[i - 1]);
    for (; i < keyframes.size() && keyframes[i].row <= toRow; ++i) list.push_back(keyframes[i]);
    if (i < keyframes.size()) list.push_back(keyframes[i]);
}
