// ArenaVehicles: the two tanks and the five jets.
//
// A tank is "TankBody" (hull, tracks and wheels as children) carrying
// "TankTurret", which carries "TankBarrel"; the second tank's nodes end in
// "2" and share the first tank's meshes. The tank's front is its +x axis; the
// barrel's mesh runs along its local +y axis from the pivot to the muzzle 7.2
// units out, so the barrel's y axis is the firing direction. Body, turret and
// barrel have animations over times 0 to 10 (drive, traverse, elevation),
// which the bomber's tracks select.
//
// "Jet1" flies a pass over the stadium over animation times 0 to 10, nose
// along its +x axis; "Jet2".."Jet5" are its children in a V behind it and use
// its mesh. The jet's origin sits between its two nozzles at the tail.
#pragma once

#include "forge/objects/SceneAssembler.h"

class ArenaVehicles {
public:
    static void build(SceneAssembler& scene);

private:
    struct TankParts {
        int hull;
        int tracks;
        int tyres;
        int hubs;
        int turret;
        int barrel;
        int hullPaint = 0;
        int trackPaint = 0;
        int tyrePaint = 0;
        int wheelPaint = 0;
        int shieldPaint = 0;
    };
    static TankParts tankMeshes(SceneAssembler& scene);
    static void tank(SceneAssembler& scene, const TankParts& parts, const std::string& suffix, float side);
    static void jets(SceneAssembler& scene);
};
