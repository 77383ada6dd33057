/*
 * Blends neighbouring keys into the position and two angles that the getters return. sample()
 * chooses the linear or spline routine by mode; another mode value leaves the previous result in
 * place. Both routines split the scaled fraction into a key index and a remainder, and check the
 * index before reading keys.
 */
#include "scene/Animation.h"

#include "core/Log.h"
#include "scene/CatmullRom.h"

#include <cmath>
#include <sstream>

namespace {

// The key index a sample position falls on, clamped so that absurd fractions
// stay a printable out-of-range index instead of an undefined conversion.
int wholePart(float value) {
    // The negated comparison also catches NaN, and the samplers then reject the negative index.
    if (!(value > -2147483648.0f)) return INT32_MIN;
    if (value >= 2147483520.0f) return INT32_MAX;
    return static_cast<int>(value);
}

float lerp(float a, float b, float f) {
    return a + f * (b - a);
}

}  // namespace

void Animation::sample(double t) {
    if (mode == Linear) sampleLinear(t);
    if (mode == CatmullRom) sampleSpline(t);
}

void Animation::sampleLinear(double t) {
    const int count = static_cast<int>(keys.size());
    // With 5 keys, t = 0.6 gives d = 2.4, a 60:40 mix of keys 2 and 3. t = 1 gives index 4,
    // rejected because no key follows it.
    const float d = static_cast<float>(t * (count - 1));
    const int i = wholePart(d);
    // A negative index would read before the first key.
    if (i >= count - 1 || i < 0) {
        Log() << "OUT OF RANGE " << i;
        return;
    }
    const float f = d - static_cast<float>(i);
    const AnimationKey& a = keys[i];
    const AnimationKey& b = keys[i + 1];
    position = {(1 - f) * a.position.x + f * b.position.x, (1 - f) * a.position.y + f * b.position.y,
                (1 - f) * a.position.z + f * b.position.z};
    // Angles blend as plain numbers without wrapping: halfway from 350 to 10 is 180.
    firstAngle = lerp(a.firstAngle, b.firstAngle, f);
    secondAngle = lerp(a.secondAngle, b.secondAngle, f);
}

void Animation::sampleSpline(double t) {
    const int count = static_cast<int>(keys.size());
    // The curve runs from key i + 1 to key i + 2, so the end keys only shape it and fewer than
    // four keys are rejected. With 7 keys, t = 0.625 gives a = 2.5: halfway between keys 3 and 4.
    const float a = static_cast<float>(t * (count - 3));
    const int i = wholePart(a);
    if (i >= count - 3 || i < 0) {
        Log() << "OUT OF RANGE [" << (count - 4) << "] -> " << i;
        return;
    }
    const float f = a - static_cast<float>(i);
    const AnimationKey* k = &keys[i];
    position = {catmullRom(k[0].position.x, k[1].position.x, k[2].position.x, k[3].position.x, f),
                catmullRom(k[0].position.y, k[1].position.y, k[2].position.y, k[3].position.y, f),
                catmullRom(k[0].position.z, k[1].position.z, k[2].position.z, k[3].position.z, f)};
    firstAngle = catmullRom(k[0].firstAngle, k[1].firstAngle, k[2].firstAngle, k[3].firstAngle, f);
    secondAngle = catmullRom(k[0].secondAngle, k[1].secondAngle, k[2].secondAngle, k[3].secondAngle, f);
}

std::string Animation::toString() const {
    return "Animation { keyframes = " + std::to_string(keys.size()) + " }\n";
}

std::string Animation::fileText(int digits) const {
    std::ostringstream out;
    out.precision(digits);
    out << "VKNANI1\n"
        << "keyframes " << keys.size() << "\n";
    for (const AnimationKey& key : keys) {
        out << "pos " << key.position.x << " " << key.position.y << " " << key.position.z << "\n";
        out << "rot " << key.firstAngle << " " << key.secondAngle << "\n";
    }
    return out.str();
}

void Animation::dump() const {
    Log::text(fileText());
}
