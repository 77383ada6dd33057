// ArenaFixtures: what stands on the floor besides the vehicles: the four
// volume meter columns "VolumMeterL1", "VolumMeterL2" (at the -x end) and
// "VolumMeterR1", "VolumMeterR2" (at the +x end), the equaliser "Volumeters"
// with its bars "V0".."V21", the banner on the left wall, the two flag poles
// and "WireRoboCube".
//
// Each bar's mesh is one unit high from its node's origin upwards (a bar
// 1.6 x 1 x 1.6 on the floor), so scaling y stretches it up from the floor.
// The bars stand in a row along z at the +x end, V0 at z = -21 to V21 at
// z = +21, low bins on the left as seen from the middle of the floor.
//
// The flag poles stand at (-24, 0, -58) and (24, 0, -58): 14 units tall, so
// the 6 x 4 cloth hung at (-2.9, 11.5, 1.0) after a 45 degree turn about y
// ends at the pole's top.
#pragma once

#include "forge/objects/SceneAssembler.h"

class ArenaFixtures {
public:
    static constexpr int barCount = 22;

    static void build(SceneAssembler& scene);

private:
    static void volumeMeters(SceneAssembler& scene);
    static void equaliser(SceneAssembler& scene);
    static void banner(SceneAssembler& scene);
    static void flagPoles(SceneAssembler& scene);
    static void wireCube(SceneAssembler& scene);
};
