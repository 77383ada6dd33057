/*
 * Adds two tanks and five jets to a scene, the tanks sharing one set of meshes and materials and
 * the jets a single mesh. The ids returned by the assembler tie the steps together, so meshes and
 * materials are made before the nodes that refer to them, and a parent node before its children.
 * Shapes are fixed numbers in each vehicle's own coordinates. Movement comes from key tracks,
 * sampled at times 0 to 10 from functions of t in 0..1, and a track on a parent node carries its
 * children along.
 */
#include "forge/objects/ArenaVehicles.h"

#include "forge/objects/KeyPath.h"
#include "forge/objects/ShapeBuilder.h"
#include "forge/objects/VecMath.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int animationLength = 10;

Matrix4 translation(const Vec3& t) {
    Matrix4 m;
    m.setTranslation(t);
    return m;
}

// Wheels stand on their side: the lathe's y axis turned onto z.
Matrix4 wheelPlacement(const Vec3& centre) {
    // The turn is about the origin and the translation comes after it, so centre is in the tank's
    // own axes. The wheel shapes reach equally far either side of y = 0, so it does not matter
    // which end the turn brings outwards.
    Matrix4 m = Matrix4::rotationX(std::numbers::pi_v<float> / 2);
    m.setTranslation(centre);
    return m;
}

}  // namespace

void ArenaVehicles::build(SceneAssembler& scene) {
    const TankParts parts = tankMeshes(scene);
    tank(scene, parts, "", -1.0f);
    tank(scene, parts, "2", 1.0f);
    jets(scene);
}

ArenaVehicles::TankParts ArenaVehicles::tankMeshes(SceneAssembler& scene) {
    MeshBuilder hull;
    ShapeBuilder::bevelBox(hull, {0, 1.7f, 0}, {4.4f, 0.75f, 2.3f}, 0.35f, 0.25f);
    ShapeBuilder::bevelBox(hull, {3.2f, 1.35f, 0}, {1.2f, 0.45f, 2.0f}, 0.3f, 0.25f);
    MeshBuilder tracks;
    // Centre height 1.0 less half height 1.0 puts the underside of the tracks at y = 0, the height
    // the body's keys hold.
    for (float s : {-1.0f, 1.0f}) ShapeBuilder::bevelBox(tracks, {0, 1.0f, s * 2.75f}, {4.9f, 1.0f, 0.55f}, 0.45f, 0.5f);
    MeshBuilder tyres, hubs;
    for (float s : {-1.0f, 1.0f}) {
        for (int i = 0; i < 4; ++i) {
            const float x = -3.3f + 2.2f * static_cast<float>(i);
            tyres.setPlacement(wheelPlacement({x, 0.95f, s * 3.35f}));
            ShapeBuilder::cylinder(tyres, 0.85f, -0.15f, 0.15f, 10);
            // Set 0.07 further out than the tyre: the hub reaches z = 3.54 and the tyre 3.5, so
            // the hub's face stands clear of the tyre's instead of coinciding with it.
            hubs.setPlacement(wheelPlacement({x, 0.95f, s * 3.42f}));
            ShapeBuilder::cylinder(hubs, 0.5f, -0.12f, 0.12f, 8);
        }
    }
    MeshBuilder turret;
    ShapeBuilder::lathe(turret, {{0, 0}, {2.1f, 0}, {2.0f, 0.9f}, {1.3f, 1.4f}, {0, 1.5f}}, 8, false);
    ShapeBuilder::bevelBox(turret, {1.9f, 0.7f, 0}, {0.45f, 0.55f, 0.9f}, 0.15f, 0.5f);
    MeshBuilder barrel;
    // A thin tube over the full length, then a thicker sleeve at the muzzle (6.3 to 7.2) and
    // another at the pivot (0 to 1.2).
    ShapeBuilder::cylinder(barrel, 0.22f, 0, 7.2f, 8);
    ShapeBuilder::cylinder(barrel, 0.34f, 6.3f, 7.2f, 8);
    ShapeBuilder::cylinder(barrel, 0.32f, 0, 1.2f, 8);
    // The five named materials are made once: the production finds them by name.
    TankParts parts{scene.mesh(hull, "TankHull"),   scene.mesh(tracks, "TankTracks"), scene.mesh(tyres, "TankTyres"),
            scene.mesh(hubs, "TankWheels"), scene.mesh(turret, "TankTurret"), scene.mesh(barrel, "TankBarrel")};
    parts.hullPaint = scene.material("TankHull", {0.36f, 0.46f, 0.56f}, "arena_tank.png");
    parts.trackPaint = scene.material("TankTracks", {0.5f, 0.5f, 0.52f}, "arena_tracks.png");
    parts.tyrePaint = scene.material("Tyre", {0.4f, 0.4f, 0.42f}, "arena_wheel.png");
    parts.wheelPaint = scene.material("Wheel", {0.85f, 0.6f, 0.35f}, "arena_wheel.png");
    parts.shieldPaint = scene.material("ShieldSurface", {0.55f, 0.6f, 0.7f}, "arena_tank.png");
    return parts;
}

void ArenaVehicles::tank(SceneAssembler& scene, const TankParts& parts, const std::string& suffix, float side) {
    const int body = scene.meshNode("TankBody" + suffix, parts.hull, parts.hullPaint);
    scene.meshNode("TankTrackSet" + suffix, parts.tracks, parts.trackPaint, body);
    scene.meshNode("TankTyreSet" + suffix, parts.tyres, parts.tyrePaint, body);
    scene.meshNode("TankWheelSet" + suffix, parts.hubs, parts.wheelPaint, body);
    const Vec3 turretPlace{-0.6f, 2.45f, 0};
    const int turret =
        scene.meshNode("TankTurret" + suffix, parts.turret, parts.shieldPaint, body, translation(turretPlace));
    const Vec3 barrelPlace{1.9f, 0.75f, 0};
    const int barrel =
        scene.meshNode("TankBarrel" + suffix, parts.barrel, parts.hullPaint, turret, translation(barrelPlace));

    // Tank 1 (side -1) rolls out of the -x end of the floor curving towards
    // the middle; tank 2 does the same from the other end.
    scene.track(TrackRecord::MeshNode, body, KeyPath::sampled(animationLength, [side](float t) {
        // side multiplies x and z alike, so the second path is the first turned half round the
        // origin. With side -1 the body goes from (-150, -34) at t = 0 to (-105, -8) at t = 1.
        const float x = side * (150.0f - 45.0f * t);
        const float z = side * (34.0f - 40.0f * t + 14.0f * t * t);
        // The derivatives of x and z by t, which keep the nose along the path; change them
        // together with the two formulas above. Tank 1 starts with (45, 40), a heading of about
        // -42 degrees.
        const float dx = -side * 45.0f, dz = side * (-40.0f + 28.0f * t);
        return KeyRecord{0, {x, 0, z}, {0, 0, KeyPath::heading(dx, dz)}};
    }));
    scene.track(TrackRecord::MeshNode, turret, KeyPath::sampled(animationLength, [&](float t) {
        // A key holds a position as well as a turn, so the mounting place is repeated in each one
        // while the heading sweeps from -50 to 50 degrees relative to the body.
        return KeyRecord{0, turretPlace, {0, 0, -50.0f + 100.0f * t}};
    }));
    // Elevation e lifts the barrel's y axis from the tank's front (+x) upwards: rotation.y = 90 - e.
    scene.track(TrackRecord::MeshNode, barrel, KeyPath::sampled(animationLength, [&](float t) {
        // Elevation climbs from 4 to 40 degrees, so rotation.y falls from 86 to 50.
        return KeyRecord{0, barrelPlace, {0, 90.0f - (4.0f + 36.0f * t), 0}};
    }));
}

void ArenaVehicles::jets(SceneAssembler& scene) {
    MeshBuilder jet;
    ShapeBuilder::bevelBox(jet, {4.2f, 0, 0}, {4.6f, 0.55f, 0.8f}, 0.3f);
    // Nose cone along +x.
    Matrix4 nose = Matrix4::rotationZ(-std::numbers::pi_v<float> / 2);
    // The fuselage box ends at 4.2 + 4.6 = 8.8, so the cone starts on its front face and its tip
    // lies at x = 11.8.
    nose.setTranslation({8.8f, 0, 0});
    jet.setPlacement(nose);
    ShapeBuilder::lathe(jet, {{0.62f, 0}, {0.4f, 1.6f}, {0, 3.0f}}, 8, true);
    // Two nozzles at the tail.
    for (float s : {-1.0f, 1.0f}) {
        // The opposite turn to the nose: the profile runs towards -x, from the closed end at 0.4
        // inside the fuselage to the rim at -0.8.
        Matrix4 nozzle = Matrix4::rotationZ(std::numbers::pi_v<float> / 2);
        nozzle.setTranslation({0.4f, 0, s * 0.45f});
        jet.setPlacement(nozzle);
        ShapeBuilder::lathe(jet, {{0, 0}, {0.42f, 0}, {0.42f, 1.2f}}, 8, false);
    }
    // The wings and fin are written in the jet's own axes; without this reset they would take on
    // the last nozzle's placement.
    jet.setPlacement(Matrix4());
    // Delta wings and tail fin as thin slabs.
    for (float s : {-1.0f, 1.0f}) {
        const Vec3 root0{0.5f, 0, s * 0.7f}, root1{7.5f, 0, s * 0.7f}, tip{0.2f, 0, s * 7.0f};
        for (float face : {-1.0f, 1.0f}) {
            const Vec3 n{0, face, 0}, lift{0, face * 0.12f, 0};
            jet.triangle({root0 + lift, n, 0, 0}, {root1 + lift, n, 1, 0}, {tip + lift, n, 0, 1}, n);
        }
        // The leading edge faces away from the fuselage.
        const Vec3 across = normalised({tip.z - root1.z, 0, root1.x - tip.x});
        // across is perpendicular to the leading edge but may point either way. Comparing it with
        // the direction from a point inside the fuselage to the edge's middle settles the sign:
        // the +z wing keeps (0.65, 0, 0.76), while the -z wing gets (-0.65, 0, 0.76) and is
        // flipped.
        const Vec3 out = dot(across, lerp(root1, tip, 0.5f) - Vec3{4, 0, 0}) < 0 ? across * -1 : across;
        jet.quad({root1 + Vec3{0, 0.12f, 0}, out}, {tip + Vec3{0, 0.12f, 0}, out}, {tip - Vec3{0, 0.12f, 0}, out},
                 {root1 - Vec3{0, 0.12f, 0}, out}, out);
    }
    for (float face : {-1.0f, 1.0f}) {
        const Vec3 n{0, 0, face}, side{0, 0, face * 0.1f};
        jet.triangle({Vec3{0.3f, 0.5f, 0} + side, n}, {Vec3{3.6f, 0.5f, 0} + side, n}, {Vec3{0.0f, 3.4f, 0} + side, n},
                     n);
    }
    const int mesh = scene.mesh(jet, "Jet");
    const int skin = scene.material("JetSkin", {0.62f, 0.68f, 0.78f});
    const int lead = scene.meshNode("Jet1", mesh, skin);
    // Offsets in the lead jet's frame: behind, slightly lower and to either side. As its children
    // the wingmen follow its path and bank without tracks of their own.
    const Vec3 wingmen[4] = {{-13, -1, -11}, {-13, -1, 11}, {-26, -2, -22}, {-26, -2, 22}};
    for (int i = 0; i < 4; ++i) {
        scene.meshNode("Jet" + std::to_string(i + 2), mesh, skin, lead, translation(wingmen[i]));
    }
    // A low pass along the stadium with a gentle S, banking into the turns.
    scene.track(TrackRecord::MeshNode, lead, KeyPath::sampled(animationLength, [](float t) {
        const float x = -420.0f + 840.0f * t;
        const float z = 40.0f * std::sin(2 * std::numbers::pi_v<float> * t);
        const float y = 62.0f - 10.0f * std::sin(std::numbers::pi_v<float> * t);
        // The slope dz/dx, that is dz/dt divided by the 840 units x covers, hence the 1.0 passed
        // as dx below. At t = 0 it is about 0.30, a heading near -17 degrees.
        const float dz = 40.0f * 2 * std::numbers::pi_v<float> * std::cos(2 * std::numbers::pi_v<float> * t) / 840.0f;
        const float bank = 25.0f * std::sin(2 * std::numbers::pi_v<float> * t);
        return KeyRecord{0, {x, y, z}, {bank, 0, KeyPath::heading(1.0f, dz)}};
    }));
}
