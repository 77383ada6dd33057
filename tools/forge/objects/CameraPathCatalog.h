// CameraPathCatalog: the production's camera paths ("VKNANI1" files read by
// the demoscript's "animation" block), each built from eye points and the
// points they look at. Keys carry the pitch and heading of the view camera:
// its forward axis is (cos p sin h, -sin p, -cos p cos h), so heading 0
// looks along -z, heading 90 along +x, and a positive pitch looks down.
#pragma once

#include "scene/Animation.h"
#include "scene/Vec3.h"

#include <string>
#include <vector>

class CameraPathCatalog {
public:
    struct Shot {
        Vec3 eye;
        Vec3 target;
    };

    // The camera key at eye looking at target.
    static AnimationKey aim(const Shot& shot);
    // The names of the paths, and the path of a name (false when unknown).
    static std::vector<std::string> names();
    static bool make(const std::string& name, Animation& path);
};
