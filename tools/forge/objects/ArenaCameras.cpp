#include "forge/objects/ArenaCameras.h"

#include "forge/objects/KeyPath.h"
#include "forge/objects/VecMath.h"

#include <cmath>
#include <numbers>

namespace {

// Jet1's path (see ArenaVehicles) for the chase camera.
Vec3 jetAt(float t) {
    return {-420.0f + 840.0f * t, 62.0f - 10.0f * std::sin(std::numbers::pi_v<float> * t), 40.0f * std::sin(2 * std::numbers::pi_v<float> * t)};
}

}  // namespace

void ArenaCameras::lights(SceneAssembler& scene) {
    scene.light("Sun", {1.0f, 0.62f, 0.3f}, {-0.93f, 0.27f, 0.25f});
    scene.light("Fill", {0.34f, 0.22f, 0.52f}, {0.8f, 0.35f, -0.5f});
    scene.light("Top", {0.24f, 0.26f, 0.32f}, {0.1f, 1.0f, 0.2f});
}

void ArenaCameras::camera(SceneAssembler& scene, const std::string& name, const std::function<Shot(float t)>& shot) {
    std::vector<KeyRecord> keys;
    for (int k = 0; k <= pathLength; ++k) {
        const Shot s = shot(static_cast<float>(k) / pathLength);
        keys.push_back(KeyPath::lookAt(static_cast<float>(k), s.position, s.target));
    }
    KeyPath::unwrapHeadings(keys);
    Matrix4 matrix;
    matrix.setTranslation(keys.front().position);
    const int id = scene.camera(name, matrix);
    scene.track(TrackRecord::Camera, id, keys);
}

void ArenaCameras::build(SceneAssembler& scene) {
    lights(scene);
    // Establishing: from high over the -x end, sweeping round towards the side.
    camera(scene, "Camera", [](float t) {
        const float a = std::numbers::pi_v<float> * (1.0f - 0.35f * t);
        return Shot{{200.0f * std::cos(a), 70.0f - 15.0f * t, 120.0f * std::sin(a) + 10.0f}, {0, 8, 0}};
    });
    // Low tracking shot along the left wall.
    camera(scene, "FillerCam01", [](float t) {
        const float x = -120.0f + 240.0f * t;
        return Shot{{x, 6.0f, -48.0f}, {x + 40.0f, 5.0f, 10.0f}};
    });
    // Crane up from the floor.
    camera(scene, "FillerCam02", [](float t) {
        return Shot{{30.0f + 30.0f * t, 3.0f + 45.0f * t, 40.0f + 15.0f * t}, {0, 10.0f - 5.0f * t, 0}};
    });
    // The right-hand crowd from the floor.
    camera(scene, "CamCrowd", [](float t) {
        const float x = -100.0f + 200.0f * t;
        return Shot{{x, 10.0f, 10.0f}, {x + 20.0f, 24.0f, 100.0f}};
    });
    // The left-hand crowd, drifting the other way.
    camera(scene, "CamCrowd2", [](float t) {
        const float x = 90.0f - 180.0f * t;
        return Shot{{x, 7.0f, 22.0f}, {x - 25.0f, 28.0f, -100.0f}};
    });
    // High above the middle, turning.
    camera(scene, "CamAbove", [](float t) {
        const float a = std::numbers::pi_v<float> * 0.5f * t;
        return Shot{{60.0f * std::sin(a), 160.0f, 60.0f * std::cos(a)}, {0, 0, 0}};
    });
    // From high over the stands down to the droids in the middle.
    camera(scene, "CamTopToDroids", [](float t) {
        const float e = t * t * (3 - 2 * t);
        return Shot{lerp({10.0f, 120.0f, 110.0f}, {-10.0f, 9.0f, 36.0f}, e), {0, 3.5f, 0}};
    });
    // Behind and above the jets.
    camera(scene, "CamFollowPlanes", [](float t) {
        const Vec3 jet = jetAt(t);
        return Shot{jet + Vec3{-60.0f, 14.0f, 18.0f}, jet + Vec3{20.0f, 0, 0}};
    });
    // The flags on their poles.
    camera(scene, "CamFlag", [](float t) {
        return Shot{{-14.0f + 28.0f * t, 8.0f + 4.0f * t, -18.0f}, {-4.0f, 11.0f, -56.0f}};
    });
    // Round the emblem in the middle of the floor.
    camera(scene, "CamRLogo", [](float t) {
        const float a = -std::numbers::pi_v<float> * 0.3f + std::numbers::pi_v<float> * 0.6f * t;
        return Shot{{80.0f * std::sin(a), 50.0f - 14.0f * t, 80.0f * std::cos(a)}, {0, 0, 6.0f}};
    });
    // Along the ranks of droids at their height.
    camera(scene, "CamDroid1", [](float t) {
        const float x = -70.0f + 130.0f * t;
        return Shot{{x, 4.5f, 28.0f}, {x + 10.0f, 3.5f, 0}};
    });
    // Round the rings.
    camera(scene, "CamDroid2", [](float t) {
        const float a = std::numbers::pi_v<float> * 0.6f * t;
        return Shot{{70.0f * std::sin(a), 22.0f, 70.0f * std::cos(a)}, {0, 3.5f, 0}};
    });
    // Dollying in from the -x end towards the front rank.
    camera(scene, "CamDroid3", [](float t) {
        return Shot{{-110.0f + 40.0f * t, 12.0f - 6.0f * t, 8.0f * t}, {0, 3.5f, 0}};
    });
    // From the floor, tilting up into the sky.
    camera(scene, "GroundToSkyCam", [](float t) {
        const float e = t * t * (3 - 2 * t);
        return Shot{{-30.0f, 2.5f + 10.0f * t, 54.0f}, lerp({-10.0f, 6.0f, -40.0f}, {-20.0f, 220.0f, 20.0f}, e)};
    });
}
