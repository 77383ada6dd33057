// ArenaGenerator: the stadium object "arena" of the production: shell and
// crowd (ArenaStands), tanks and jets (ArenaVehicles), balloon and hover
// screen (ArenaAirships), meters, banner, flag poles and the wire cube
// (ArenaFixtures), lights and cameras (ArenaCameras).
#pragma once

#include "forge/objects/SceneAssembler.h"

class ArenaGenerator {
public:
    static SceneAssembler build();
};
