/*
 * Checks that the catalog's aimed keys point from eye to target, and that each named path comes
 * back unchanged after the forge command writes it and AnimationFile reads it. The first test lets
 * ViewCamera turn the key's angles into a direction, so the angle convention is the camera's own.
 */
#include "forge/objects/CameraPathCatalog.h"
#include "forge/ForgeCommand.h"

#include "scene/AnimationFile.h"
#include "scene/ViewCamera.h"

#include "../support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

// The view camera's forward axis for a key, computed by the engine itself.
Vec3 forwardOf(const AnimationKey& key) {
    ViewCamera camera;
    camera.setPitch(key.firstAngle);
    camera.setHeading(key.secondAngle);
    // The direction is read only after both angles are set and the camera has advanced.
    camera.advance();
    return camera.getDirection();
}

Vec3 unit(const Vec3& from, const Vec3& to) {
    // The two points must differ: a zero distance would divide by zero.
    const float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    return {dx / length, dy / length, dz / length};
}

}  // namespace

TEST(CameraPathCatalog, AimedKeysLookAtTheirTargets) {
    // The third shot looks almost straight down; its 0.001 offset in z leaves a heading to
    // compute.
    const CameraPathCatalog::Shot shots[] = {
        {{0, 0, 0}, {0, 0, -5}}, {{0, 0, 0}, {3, 0, 0}}, {{1, 2, 3}, {1, -7, 3.001f}},
        {{-16, -4, 14}, {-1, -1, -3}}, {{5, 5, 5}, {-2, 9, 1}},
    };
    for (const auto& shot : shots) {
        const AnimationKey key = CameraPathCatalog::aim(shot);
        EXPECT_EQ(key.position, shot.eye);
        const Vec3 forward = forwardOf(key);
        const Vec3 wanted = unit(shot.eye, shot.target);
        EXPECT_NEAR(forward.x, wanted.x, 1e-4);
        EXPECT_NEAR(forward.y, wanted.y, 1e-4);
        EXPECT_NEAR(forward.z, wanted.z, 1e-4);
    }
}

TEST(CameraPathCatalog, TheForgeWritesEveryPathAsTheEngineReadsIt) {
    ScratchDirectory scratch;
    for (const std::string& name : CameraPathCatalog::names()) {
        SCOPED_TRACE(name);
        Animation made;
        ASSERT_TRUE(CameraPathCatalog::make(name, made));
        // A spline path needs four keys to have any length.
        EXPECT_GE(made.getKeys().size(), 4u);
        const std::string path = (scratch / (name + ".txt")).string();
        std::ostringstream out, err;
        ASSERT_EQ(ForgeCommand::run({"path", name, path}, out, err), 0) << err.str();
        AnimationFile file(path);
        const std::unique_ptr<Animation> loaded = file.load();
        ASSERT_TRUE(loaded) << file.getError();
        // Keys are compared for equality, so the text form must not lose digits.
        EXPECT_EQ(loaded->getKeys(), made.getKeys());
    }
}
