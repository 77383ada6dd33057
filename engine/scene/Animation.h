// Animation: a camera path of keys sampled at a fraction from 0 to 1,
// linearly or along a Catmull-Rom spline.
//
// sample() keeps its result in the object; callers read the position and the
// two angles afterwards. A fraction outside the path prints an "OUT OF RANGE"
// line and keeps the last good sample.
#pragma once

#include "scene/AnimationKey.h"

#include <string>
#include <vector>

class Animation {
public:
    enum Mode { Linear = 0, CatmullRom = 1 };

    void addKey(const AnimationKey& key) { keys.push_back(key); }
    const std::vector<AnimationKey>& getKeys() const { return keys; }

    void sample(double t);

    const Vec3& getPosition() const { return position; }
    float getFirstAngle() const { return firstAngle; }
    float getSecondAngle() const { return secondAngle; }

    int getMode() const { return mode; }
    void setMode(int value) { mode = value; }

    // "Animation { keyframes = N }\n", the pool dump's description.
    std::string toString() const;
    // The file form: "VKNANI1", "keyframes N", then "pos x y z" and
    // "rot first second" per key, numbers with the given significant digits
    // (9 keep every float exact).
    std::string fileText(int digits = 6) const;
    // Prints fileText() to standard output.
    void dump() const;

private:
    void sampleLinear(double t);
    void sampleSpline(double t);

    std::vector<AnimationKey> keys;
    Vec3 position;
    float firstAngle = 0;
    float secondAngle = 0;
    int mode = Linear;
};
