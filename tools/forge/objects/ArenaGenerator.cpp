/*
 * Passes one empty scene through the five part builders in turn and returns it filled; their order
 * is the order of adding.
 */
#include "forge/objects/ArenaGenerator.h"

#include "forge/objects/ArenaAirships.h"
#include "forge/objects/ArenaCameras.h"
#include "forge/objects/ArenaFixtures.h"
#include "forge/objects/ArenaStands.h"
#include "forge/objects/ArenaVehicles.h"

SceneAssembler ArenaGenerator::build() {
    SceneAssembler scene;
    ArenaCameras::build(scene);
    ArenaStands::build(scene);
    ArenaFixtures::build(scene);
    ArenaVehicles::build(scene);
    ArenaAirships::build(scene);
    return scene;
}
