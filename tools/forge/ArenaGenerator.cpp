/*
 * Builds the arena scene by handing one SceneAssembler to five builders in turn, so each receives
 * what the earlier ones left there.
 */
#include "forge/ArenaGenerator.h"

#include "forge/ArenaAirships.h"
#include "forge/ArenaCameras.h"
#include "forge/ArenaFixtures.h"
#include "forge/ArenaStands.h"
#include "forge/ArenaVehicles.h"

SceneAssembler ArenaGenerator::build() {
    SceneAssembler scene;
    ArenaCameras::build(scene);
    ArenaStands::build(scene);
    ArenaFixtures::build(scene);
    ArenaVehicles::build(scene);
    ArenaAirships::build(scene);
    return scene;
}
