// ArenaStands: the stadium's shell: the floor, the ground round the stadium,
// the perimeter wall, the tiered
// stands along both sides and round both ends, the floodlight towers, and
// the six tribune nodes whose meshes are the crowd's sprite cards.
//
// Every card is a quad facing the floor whose texture coordinates lie inside
// one texel of the 256 x 24 intensity map (inset by 2% of a texel on each
// side): the crowd program reads the spectator's light from that texel and
// its own sprite coordinate as fract(texcoord * (256, 24)). The left side
// (z < 0) holds map columns 0 to 127, the right side 128 to 255, both
// counting along +x; map row r is tier r.
#pragma once

#include "forge/objects/SceneAssembler.h"

class ArenaStands {
public:
    static void build(SceneAssembler& scene);

private:
    static void floor(SceneAssembler& scene);
    static void ground(SceneAssembler& scene);
    static void wall(SceneAssembler& scene);
    static void stands(SceneAssembler& scene);
    static void crowd(SceneAssembler& scene);
    static void floodlights(SceneAssembler& scene);
};
