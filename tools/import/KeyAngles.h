// KeyAngles: the angle triples (degrees) that the object files' keyframes
// hold, from rotation matrices.
//
// A node key r turns the node by Rz(-r.y) * Ry(r.z) * Rx(r.x); a camera key r
// views through Rx(90 - r.x) * Ry(-r.z) * Rz(-r.y), so the camera's own
// rotation (camera space to world, looking along -z) is
// Rz(r.y) * Ry(r.z) * Rx(r.x) * Rx(-90). Both are solved here as
// Rz(a) * Ry(b) * Rx(c).
#pragma once

#include "scene/Vec3.h"

#include <assimp/types.h>

class KeyAngles {
public:
    static Vec3 node(const aiMatrix3x3& rotation);
    static Vec3 camera(const aiMatrix3x3& cameraToWorld);
    // The same rotation as r written with the angles nearest to previous, so
    // that keys interpolated one angle at a time take the short way.
    static Vec3 nearestNode(const Vec3& r, const Vec3& previous);
    static Vec3 nearestCamera(const Vec3& r, const Vec3& previous);
    // An angle plus the multiple of 360 degrees nearest to previous.
    static float unwrap(float angle, float previous);

private:
    struct Zyx {
        double a, b, c;
    };
    static Zyx solve(const aiMatrix3x3& m);
};
