// ArenaCameras: the arena's three lights and its fourteen cameras.
//
// Lights: "Sun", a low warm key from the -x horizon about 15 degrees up;
// "Fill", a cool violet from the opposite side; "Top", a dim light from
// above so no face is pure black.
//
// Every camera has a path of keys at times 0 to 10: the arena's "cam.anim"
// track runs a shot by going from 0 to 10 (slow shots take a whole bar or
// more). The cameras stay above the floor and the tiers and inside the bowl
// or above it; "CamFollowPlanes" rides behind "Jet1" when "cam.anim" equals
// "jet.anim".
#pragma once

#include "forge/objects/SceneAssembler.h"

#include <functional>
#include <string>

class ArenaCameras {
public:
    static constexpr int pathLength = 10;

    static void build(SceneAssembler& scene);

private:
    struct Shot {
        Vec3 position;
        Vec3 target;
    };
    static void lights(SceneAssembler& scene);
    static void camera(SceneAssembler& scene, const std::string& name, const std::function<Shot(float t)>& shot);
};
