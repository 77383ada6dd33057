// NodeAnimation: position and rotation keys of one node, camera or light of a
// 3D object, sampled linearly or along a Catmull-Rom spline.
//
// Keys are whole milliseconds (a file time t is stored at trunc(t) * 1000);
// sampling at time t looks up key trunc(t * 1000). One key per key value: a
// later key replaces an earlier one.
#pragma once

#include "scene/Vec3.h"

#include <cstdint>
#include <map>

class NodeAnimation {
public:
    enum Mode { Linear = 0, CatmullRom = 1 };

    // The key a file time is stored under.
    static uint32_t keyOfFileTime(float time);
    // The key a sampling time looks up.
    static uint32_t keyOfSampleTime(float time);

    void setPositionKey(uint32_t key, const Vec3& value) { positionKeys[key] = value; }
    void setRotationKey(uint32_t key, const Vec3& value) { rotationKeys[key] = value; }

    Vec3 positionAt(float time) const { return sample(positionKeys, time); }
    Vec3 rotationAt(float time) const { return sample(rotationKeys, time); }

    bool hasPositionKeys() const { return !positionKeys.empty(); }

    const std::map<uint32_t, Vec3>& getPositionKeys() const { return positionKeys; }
    const std::map<uint32_t, Vec3>& getRotationKeys() const { return rotationKeys; }

    int getMode() const { return mode; }
    void setMode(int value) { mode = value; }

private:
    Vec3 sample(const std::map<uint32_t, Vec3>& keys, float time) const;

    std::map<uint32_t, Vec3> positionKeys;
    std::map<uint32_t, Vec3> rotationKeys;
    int mode = CatmullRom;
};
