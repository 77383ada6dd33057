// KeyPath: keyframes for the object files' ".kf" tracks. Keys sit at whole
// times 0, 1, 2, ... (the reader keeps only the whole part of a key time);
// a path is sampled from a function of t in 0..1 at count + 1 keys. Angles
// are in degrees, as the scene reads them: for a node, rotation.z turns
// about y (heading), rotation.x about x and rotation.y about -z; for a
// camera the rotation is built from a look direction (lookAt).
#pragma once

#include "scene/ObjectData.h"

#include <functional>
#include <vector>

class KeyPath {
public:
    // count + 1 keys at times 0..count, key k from sample(k / count).
    static std::vector<KeyRecord> sampled(int count, const std::function<KeyRecord(float t)>& sample);
    // A node held at one place and turn for the whole animation: keys at 0 and count.
    static std::vector<KeyRecord> still(int count, const Vec3& position, const Vec3& rotation);
    // Heading in degrees (rotation about y) that turns the node's +x axis towards (dx, dz).
    static float heading(float dx, float dz);
    // A camera key at position looking at target: the angles the scene's
    // camera view turns by (90 - x about x, -z about y).
    static KeyRecord lookAt(float time, const Vec3& position, const Vec3& target);
    // Makes successive headings (rotation.z) differ by at most 180 degrees,
    // so the spline between keys takes the short way round.
    static void unwrapHeadings(std::vector<KeyRecord>& keys);
};
