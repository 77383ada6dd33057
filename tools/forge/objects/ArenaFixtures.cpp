/*
 * Builds the arena's standing props and hangs them in the scene. Each function takes the same
 * path: shapes go into a MeshBuilder, the scene turns mesh and material into ids, and nodes place
 * those ids, with one mesh serving several nodes where a prop repeats. Parts that belong together
 * hang under a parent node and are placed relative to it. The functions share nothing but the
 * scene and the distance meterX.
 */
#include "forge/objects/ArenaFixtures.h"

#include "forge/objects/ArenaLayout.h"
#include "forge/objects/ShapeBuilder.h"
#include "forge/objects/VecMath.h"

#include <cmath>
#include <numbers>

using namespace ArenaLayout;

namespace {

// 176 + 38 = 214. The curved edge of the floor lies near x = 232.5 at z = 30, so columns at z =
// -30 and 30 still stand on the floor.
constexpr float meterX = straightHalf + 38.0f;

Matrix4 placed(const Vec3& t, float headingRadians = 0) {
    Matrix4 m = Matrix4::rotationY(headingRadians);
    m.setTranslation(t);
    return m;
}

}  // namespace

void ArenaFixtures::build(SceneAssembler& scene) {
    volumeMeters(scene);
    equaliser(scene);
    banner(scene);
    flagPoles(scene);
    wireCube(scene);
}

void ArenaFixtures::volumeMeters(SceneAssembler& scene) {
    // Twelve lamp segments up a column, facing +z before the node turns it.
    MeshBuilder segments;
    for (int i = 0; i < 12; ++i) {
        // Centres run from 3 to 40.4. Segments 2.8 high at a pitch of 3.4 leave gaps of 0.6 and
        // end below the housing's top at 44.
        const float y = 3.0f + 3.4f * static_cast<float>(i);
        ShapeBuilder::box(segments, {0, y, 0.9f}, {2.6f, 1.4f, 0.35f});
    }
    MeshBuilder housing;
    ShapeBuilder::bevelBox(housing, {0, 22.0f, 0}, {3.4f, 22.0f, 0.9f}, 0.4f);
    ShapeBuilder::bevelBox(housing, {0, 44.8f, 0.2f}, {4.0f, 0.8f, 1.4f}, 0.3f);
    const int segmentMesh = scene.mesh(segments, "MeterSegments");
    const int housingMesh = scene.mesh(housing, "MeterHousing");
    const int lamp = scene.material("MeterLamp", {0.88f, 0.13f, 0.1f}, "", 1.0f);
    const int gunmetal = scene.material("MeterHousing", {0.18f, 0.2f, 0.25f});
    const char* names[4] = {"VolumMeterL1", "VolumMeterL2", "VolumMeterR1", "VolumMeterR2"};
    for (int i = 0; i < 4; ++i) {
        const float end = i < 2 ? -1.0f : 1.0f;
        const float z = (i % 2 == 0 ? -1.0f : 1.0f) * 30.0f;
        // Face the middle of the floor: +z turned towards -x at the +x end.
        const Vec3 place{end * meterX, 0, z};
        // Only 0.3 of z counts, so the columns turn inwards less than a true aim would: at (-214,
        // 0, -30) the heading is atan2(214, 9), about 87.6 degrees instead of 82.
        const Matrix4 local = placed(place, std::atan2(-place.x, -place.z * 0.3f));
        const int housingNode = scene.meshNode(std::string(names[i]) + "Housing", housingMesh, gunmetal,
                                               SceneAssembler::root, local);
        // The plain name belongs to the lamps, which inherit the housing's place and turn.
        scene.meshNode(names[i], segmentMesh, lamp, housingNode);
    }
}

void ArenaFixtures::equaliser(SceneAssembler& scene) {
    MeshBuilder plinth;
    ShapeBuilder::bevelBox(plinth, {0, 0.3f, 0}, {2.0f, 0.3f, 23.0f}, 0.15f);
    MeshBuilder bar;
    ShapeBuilder::box(bar, {0, 0.5f, 0}, {0.8f, 0.5f, 0.8f});
    const int gunmetal = scene.material("EqualiserBase", {0.18f, 0.2f, 0.25f});
    const int glow = scene.material("EqualiserBar", {1.0f, 0.55f, 0.2f}, "", 1.0f);
    const int group = scene.meshNode("Volumeters", scene.mesh(plinth, "Volumeters"), gunmetal, SceneAssembler::root,
                                     placed({meterX, 0, 0}));
    const int barMesh = scene.mesh(bar, "VolumeterBar");
    for (int i = 0; i < barCount; ++i) {
        // A pitch of 2 leaves 0.4 between bars 1.6 wide. The start of -21 centres exactly 22 bars,
        // so a new barCount needs a new start and plinth length.
        const float z = -21.0f + 2.0f * static_cast<float>(i);
        scene.meshNode("V" + std::to_string(i), barMesh, glow, group, placed({0, 0.6f, z}));
    }
}

void ArenaFixtures::banner(SceneAssembler& scene) {
    MeshBuilder cloth;
    const Vec3 n{0, 0, 1};
    // Just in front of the wall's face at z = -64, so the two do not share a plane and flicker.
    const float z = -floorHalfWidth + 0.05f;
    // The banner's picture repeats twice along its length.
    cloth.quad({{-60, 0.3f, z}, n, 0, 0}, {{60, 0.3f, z}, n, 2, 0}, {{60, 2.7f, z}, n, 2, 1}, {{-60, 2.7f, z}, n, 0, 1},
               n);
    const int material = scene.material("BannerCloth", {1, 1, 1}, "arena_banner.png");
    scene.meshNode("Banner", scene.mesh(cloth, "Banner"), material);
}

void ArenaFixtures::flagPoles(SceneAssembler& scene) {
    MeshBuilder pole;
    ShapeBuilder::cylinder(pole, 0.7f, 0, 0.5f, 10);
    ShapeBuilder::cylinder(pole, 0.16f, 0.5f, 14.0f, 8);
    // Set after the cylinders, so that only the knob is lifted to the tip.
    pole.setPlacement(placed({0, 14.2f, 0}));
    ShapeBuilder::spheroid(pole, 0.35f, 0.35f, 8, 6);
    const int mesh = scene.mesh(pole, "FlagPole");
    const int steel = scene.material("PoleSteel", {0.7f, 0.72f, 0.78f});
    scene.meshNode("FlagPole1", mesh, steel, SceneAssembler::root, placed({-24, 0, -58}));
    scene.meshNode("FlagPole2", mesh, steel, SceneAssembler::root, placed({24, 0, -58}));
}

void ArenaFixtures::wireCube(SceneAssembler& scene) {
    // Twelve beams on the edges of a cube of side 12, and a small core.
    MeshBuilder cube;
    const float h = 6.0f, t = 0.35f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float a : {-h, h}) {
            for (float b : {-h, h}) {
                Vec3 centre, half{t, t, t};
                // Beams run t past the corners so that the three meeting there fill them: for axis
                // 0, a = -6, b = 6 the centre is (0, -6, 6) and half.x is 6.35.
                if (axis == 0) centre = {0, a, b}, half.x = h + t;
                if (axis == 1) centre = {a, 0, b}, half.y = h + t;
                if (axis == 2) centre = {a, b, 0}, half.z = h + t;
                ShapeBuilder::box(cube, centre, half);
            }
        }
    }
    ShapeBuilder::bevelBox(cube, {0, 0, 0}, {2.0f, 2.0f, 2.0f}, 0.5f);
    const int material = scene.material("WireGlow", {0.88f, 0.13f, 0.1f}, "", 1.0f);
    Matrix4 local = Matrix4::rotationY(std::numbers::pi_v<float> / 4) * Matrix4::rotationX(0.6155f);
    local.setTranslation({-meterX, 34.0f, 0});
    scene.meshNode("WireRoboCube", scene.mesh(cube, "WireRoboCube"), material, SceneAssembler::root, local);
}
