/*
 * Adds two flying objects to a scene: a balloon with a display on both flanks, and a hovering
 * two-sided screen. Each is a main mesh node with its other parts attached as children, so a
 * single motion track on the main node moves the whole object. Meshes are built around the
 * object's own origin, and the track supplies the place in the arena. Both objects share one
 * screen material, created first and passed down.
 */
#include "forge/objects/ArenaAirships.h"

#include "forge/objects/KeyPath.h"
#include "forge/objects/ShapeBuilder.h"
#include "forge/objects/VecMath.h"

#include <cmath>
#include <numbers>

namespace {

Matrix4 translation(const Vec3& t) {
    Matrix4 m;
    m.setTranslation(t);
    return m;
}

}  // namespace

void ArenaAirships::build(SceneAssembler& scene) {
    const int screen = scene.material("LedScreen", {1, 1, 1}, "arena_led.png", 1.0f);
    balloon(scene, screen);
    hoverScreen(scene, screen);
}

// Adds a one-sided panel facing +z or -z; side must be 1 or -1, as it is the normal and also sets
// the horizontal direction. The texture coordinates cover one frameStep square at the v = 1 edge
// of the picture.
void ArenaAirships::screenPanel(MeshBuilder& mesh, float width, float height, float z, float side) {
    const float w = width / 2, h = height / 2;
    const float v0 = 1.0f - frameStep, v1 = 1.0f;
    const Vec3 n{0, 0, side};
    // Seen from +z the viewer's right is +x; from -z it is -x.
    const float left = -side * w, right = side * w;
    mesh.quad({{left, -h, z}, n, 0, v0}, {{right, -h, z}, n, frameStep, v0}, {{right, h, z}, n, frameStep, v1},
              {{left, h, z}, n, 0, v1}, n);
}

void ArenaAirships::balloon(SceneAssembler& scene, int screenMaterial) {
    MeshBuilder envelope;
    // Lays the spheroid's y axis along x, the main direction of the flight path.
    Matrix4 alongX = Matrix4::rotationZ(-std::numbers::pi_v<float> / 2);
    envelope.setPlacement(alongX);
    ShapeBuilder::spheroid(envelope, 8.0f, 24.0f, 20, 14);
    const int skin = scene.material("BalloonSkin", {1, 1, 1}, "arena_balloon.png", 1.0f);
    const int ballong = scene.meshNode("Ballong", scene.mesh(envelope, "Ballong"), skin);

    MeshBuilder rig;
    ShapeBuilder::bevelBox(rig, {0, -9.6f, 0}, {5.5f, 1.5f, 2.2f}, 0.5f);
    ShapeBuilder::box(rig, {-1.5f, -8.0f, 0}, {0.3f, 0.8f, 0.3f});
    ShapeBuilder::box(rig, {1.5f, -8.0f, 0}, {0.3f, 0.8f, 0.3f});
    // Four copies of one fin, a quarter turn apart around the x axis. The move to -19 puts their
    // centres at x = -20.5. The boxes above come first because the placement applies to what is
    // added after it.
    for (int fin = 0; fin < 4; ++fin) {
        Matrix4 turn = Matrix4::rotationX(std::numbers::pi_v<float> / 2 * static_cast<float>(fin));
        turn.setTranslation({-19.0f, 0, 0});
        rig.setPlacement(turn);
        ShapeBuilder::bevelBox(rig, {-1.5f, 6.5f, 0}, {3.2f, 3.0f, 0.25f}, 0.2f);
    }
    const int gunmetal = scene.material("BalloonRig", {0.25f, 0.27f, 0.33f});
    scene.meshNode("BalloonRig", scene.mesh(rig, "BalloonRig"), gunmetal, ballong);

    // One panel on each flank, hung just outside the envelope's widest part.
    MeshBuilder display;
    for (float side : {-1.0f, 1.0f}) screenPanel(display, 22.0f, 5.5f, side * 8.5f, side);
    // The node carries the offset of -3 that the backing below has in its vertices, so the two
    // line up.
    scene.meshNode("Display", scene.mesh(display, "Display"), screenMaterial, ballong, translation({0, -3.0f, 0}));
    MeshBuilder backing;
    // Taking the sizes as half extents, the backing's outer face lies at 8.1 + 0.35 = 8.45, just
    // behind the panel at 8.5, which keeps the surfaces from flickering through each other.
    for (float side : {-1.0f, 1.0f}) ShapeBuilder::bevelBox(backing, {0, -3.0f, side * 8.1f}, {11.6f, 3.4f, 0.35f}, 0.15f);
    scene.meshNode("DisplayFrame", scene.mesh(backing, "DisplayFrame"), gunmetal, ballong);

    // A single pass and not a closed loop: x runs from -140 to 140, while z swings from 104 to 96
    // at the middle and back. The heading takes the derivatives of x and z, so a change to either
    // formula must be repeated there.
    scene.track(TrackRecord::MeshNode, ballong, KeyPath::sampled(20, [](float t) {
        const float x = -140.0f + 280.0f * t;
        const float y = 78.0f + 3.0f * std::sin(2 * std::numbers::pi_v<float> * t);
        const float z = 104.0f - 8.0f * std::sin(std::numbers::pi_v<float> * t);
        return KeyRecord{0, {x, y, z}, {0, 0, KeyPath::heading(280.0f, -8.0f * std::numbers::pi_v<float> * std::cos(std::numbers::pi_v<float> * t))}};
    }));
}

void ArenaAirships::hoverScreen(SceneAssembler& scene, int screenMaterial) {
    // The screen shows a 4:1 window of the picture: 20 x 5 units.
    MeshBuilder frame;
    ShapeBuilder::bevelBox(frame, {0, 3.1f, 0}, {11.2f, 0.6f, 0.8f}, 0.25f, 0.25f);
    ShapeBuilder::bevelBox(frame, {0, -3.1f, 0}, {11.2f, 0.6f, 0.8f}, 0.25f, 0.25f);
    for (float s : {-1.0f, 1.0f}) ShapeBuilder::bevelBox(frame, {s * 10.6f, 0, 0}, {0.6f, 2.5f, 0.8f}, 0.25f, 0.25f);
    ShapeBuilder::box(frame, {0, 0, 0}, {10.0f, 2.5f, 0.3f});
    const int panel = scene.material("TorsoFrontSurface", {0.5f, 0.58f, 0.7f}, "arena_panel.png");
    const int hover = scene.meshNode("Hoverscreen", scene.mesh(frame, "Hoverscreen"), panel);

    MeshBuilder screen;
    // The 0.34 sits just in front of the 0.3 half depth of the box behind it.
    for (float side : {-1.0f, 1.0f}) screenPanel(screen, 20.0f, 5.0f, side * 0.34f, side);
    scene.meshNode("Screen", scene.mesh(screen, "Screen"), screenMaterial, hover);

    MeshBuilder pod;
    ShapeBuilder::cylinder(pod, 1.1f, -1.4f, 0.6f, 10);
    // The profile begins at the cylinder's radius and lower end and uses the same 10 segments, so
    // the taper joins it without a gap.
    ShapeBuilder::lathe(pod, {{1.1f, -1.4f}, {0.7f, -2.4f}, {0, -2.4f}}, 10, false);
    const int podMesh = scene.mesh(pod, "ThrusterPod");
    const int gunmetal = scene.material("ThrusterMetal", {0.22f, 0.24f, 0.3f});
    scene.meshNode("EngineLeft", podMesh, gunmetal, hover, translation({-7.0f, -4.3f, 0}));
    scene.meshNode("EngineRight", podMesh, gunmetal, hover, translation({7.0f, -4.3f, 0}));

    // A closed ellipse, 30 by 24, with two bobs per lap: t = 0 gives (0, 27, 24) and t = 0.25
    // gives (30, 27, 0) turned by 90 degrees. The angle ends at 360, the same pose as 0, so the
    // turn keeps one direction up to the last key.
    scene.track(TrackRecord::MeshNode, hover, KeyPath::sampled(10, [](float t) {
        const float a = 2 * std::numbers::pi_v<float> * t;
        return KeyRecord{0, {30.0f * std::sin(a), 27.0f + 2.0f * std::sin(2 * a), 24.0f * std::cos(a)}, {0, 0, 360.0f * t}};
    }));
}
