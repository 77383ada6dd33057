/*
 * Builds a small and a large robot from the same part functions, which write boxes and round
 * shapes in unit-size coordinates that are scaled and lifted on the way into the mesh. The Detail
 * passed along sets the roundness and bevels, and its segment count also decides whether the extra
 * parts are added. Metal and glowing parts go into separate meshes because each mesh node takes
 * one material. The glow, and the large robot's head, hang as children from the body node, while
 * the lights are nodes outside that subtree.
 */
#include "forge/objects/DroidGenerator.h"

#include "forge/objects/ShapeBuilder.h"
#include "forge/objects/VecMath.h"

#include <cmath>

namespace {

// Holds a translation only; callers multiply the coordinates by the size themselves.
Matrix4 scaledPlace(const Vec3& t) {
    Matrix4 m;
    m.setTranslation(t);
    return m;
}

// A box of the droid's plan, scaled and lifted.
void part(MeshBuilder& mesh, float size, float lift, const Vec3& centre, const Vec3& half, float bevel) {
    // The lift is added after scaling, so it is in final units: the large robot's soles lie at
    // -3.5 * 10 + 3 = -32.
    const Vec3 c{centre.x * size, centre.y * size + lift, centre.z * size};
    const Vec3 h = half * size;
    if (bevel > 0) {
        ShapeBuilder::bevelBox(mesh, c, h, bevel * size);
    } else {
        ShapeBuilder::box(mesh, c, h);
    }
}

}  // namespace

void DroidGenerator::lights(SceneAssembler& scene) {
    scene.light("Sun", {1.0f, 0.62f, 0.3f}, {-0.93f, 0.27f, 0.25f});
    scene.light("Fill", {0.34f, 0.22f, 0.52f}, {0.8f, 0.35f, -0.5f});
    scene.light("Top", {0.24f, 0.26f, 0.32f}, {0.1f, 1.0f, 0.2f});
}

void DroidGenerator::body(MeshBuilder& mesh, float size, float lift, const Detail& detail) {
    const float b = detail.bevel;
    // The torso has a bevel of its own, so it stays bevelled even on the small droid, whose
    // detail.bevel of 0 gives plain boxes for the limbs.
    part(mesh, size, lift, {0, 0.1f, 0}, {1.1f, 1.2f, 0.8f}, 0.2f);
    for (float s : {-1.0f, 1.0f}) {
        part(mesh, size, lift, {s * 1.38f, 0.2f, 0}, {0.25f, 0.75f, 0.3f}, b);       // arm
        part(mesh, size, lift, {s * 1.38f, -0.75f, 0.05f}, {0.3f, 0.22f, 0.36f}, b);  // hand
        part(mesh, size, lift, {s * 0.55f, -2.05f, 0}, {0.32f, 0.95f, 0.36f}, b);     // leg
        part(mesh, size, lift, {s * 0.55f, -3.25f, 0.15f}, {0.45f, 0.25f, 0.62f}, b); // foot
    }
    // The segment count doubles as the switch for the large robot: 28 passes and 8 does not. The
    // head and glow use the same test, so raising the small droid above 10 would add the extras
    // there too.
    if (detail.segments > 10) {
        // The large robot gets shoulder pads, a belt and a back pack.
        for (float s : {-1.0f, 1.0f}) part(mesh, size, lift, {s * 1.3f, 1.05f, 0}, {0.42f, 0.22f, 0.5f}, 0.08f);
        part(mesh, size, lift, {0, -1.0f, 0}, {1.15f, 0.18f, 0.85f}, 0.06f);
        part(mesh, size, lift, {0, 0.3f, -0.95f}, {0.75f, 0.8f, 0.2f}, 0.08f);
        joints(mesh, size, lift, detail);
    }
}

void DroidGenerator::joints(MeshBuilder& mesh, float size, float lift, const Detail& detail) {
    const Matrix4 before = mesh.getPlacement();
    // Ball joints at the shoulders, hips and knees, and a ribbed neck.
    for (float s : {-1.0f, 1.0f}) {
        for (const Vec3& at : {Vec3{s * 1.25f, 0.8f, 0}, Vec3{s * 0.55f, -1.1f, 0}, Vec3{s * 0.55f, -2.1f, 0.05f}}) {
            mesh.setPlacement(scaledPlace({at.x * size, at.y * size + lift, at.z * size}));
            ShapeBuilder::spheroid(mesh, 0.3f * size, 0.3f * size, detail.segments / 2, detail.rings);
        }
    }
    // The neck spans 1.25 to 1.4 in plan units, overlapping both the torso's top at 1.3 and the
    // dome's base at 1.35.
    mesh.setPlacement(scaledPlace({0, lift, 0}));
    ShapeBuilder::cylinder(mesh, 0.4f * size, 1.25f * size, 1.4f * size, detail.segments);
    // Callers add boxes in finished coordinates, which a placement left behind would shift.
    mesh.setPlacement(before);
}

void DroidGenerator::head(MeshBuilder& mesh, float size, float lift, const Detail& detail) {
    const Matrix4 before = mesh.getPlacement();
    mesh.setPlacement(scaledPlace({0, 1.35f * size + lift, 0}));
    // The dome's underside sits in the torso; only the large robot shows it.
    std::vector<ProfilePoint> dome;
    if (detail.segments > 10) dome.push_back({0, 0});
    // Runs from the rim to the pole, giving rings + 1 points: with 3 rings the angles are 0, 30,
    // 60 and 90 degrees.
    for (int ring = 0; ring <= detail.rings; ++ring) {
        const float a = 1.5707963f * static_cast<float>(ring) / static_cast<float>(detail.rings);
        dome.push_back({0.9f * size * std::cos(a), 0.9f * size * std::sin(a)});
    }
    // The cosine of the rounded quarter turn is not exactly zero, so the last point is put on the
    // axis to close the dome at its top.
    dome.back().radius = 0;
    ShapeBuilder::lathe(mesh, dome, detail.segments, true);
    mesh.setPlacement(before);
    // The rods start at 1.9, below the dome's surface at that distance from the axis (about 2.13),
    // so no gap shows at their feet.
    for (float s : {-1.0f, 1.0f}) part(mesh, size, lift, {s * 0.45f, 2.45f, 0}, {0.05f, 0.55f, 0.05f}, 0);
}

void DroidGenerator::glow(MeshBuilder& mesh, float size, float lift, const Detail& detail) {
    part(mesh, size, lift, {0, 1.72f, 0.62f}, {0.58f, 0.15f, 0.22f}, 0);  // visor
    // Reaches z = 0.85, just beyond the torso's front at 0.8. The seams below stand out in the
    // same way, by 0.03 of the size, so that they do not coincide with the metal faces.
    part(mesh, size, lift, {0, 0.45f, 0.81f}, {0.38f, 0.2f, 0.04f}, 0);   // chest lamp
    for (float s : {-1.0f, 1.0f}) part(mesh, size, lift, {s * 0.45f, 3.02f, 0}, {0.1f, 0.1f, 0.1f}, 0);
    if (detail.segments > 10) {
        // Seams across the torso and down the legs and arms.
        for (float y : {-0.5f, 0.9f}) part(mesh, size, lift, {0, y, 0}, {1.13f, 0.04f, 0.83f}, 0);
        for (float s : {-1.0f, 1.0f}) {
            part(mesh, size, lift, {s * 0.55f, -2.05f, 0.37f}, {0.05f, 0.8f, 0.02f}, 0);
            part(mesh, size, lift, {s * 1.38f, 0.2f, 0.31f}, {0.04f, 0.6f, 0.02f}, 0);
        }
        part(mesh, size, lift, {0, 0.1f, 0.81f}, {0.05f, 1.05f, 0.03f}, 0);
    }
}

SceneAssembler DroidGenerator::droid() {
    SceneAssembler scene;
    lights(scene);
    const Detail detail{8, 3, 0};
    // Two nodes only: 224 clones make every node 224 draws.
    MeshBuilder metalParts, lit;
    body(metalParts, 1.0f, 0, detail);
    head(metalParts, 1.0f, 0, detail);
    glow(lit, 1.0f, 0, detail);
    const int metal = scene.material("DroidMetal", {0.36f, 0.48f, 0.6f});
    // An ambient factor of 1 gives the glow its full colour as ambient, where the metal takes the
    // default 0.6.
    const int red = scene.material("RedGlow", {0.88f, 0.13f, 0.1f}, "", 1.0f);
    const int root = scene.meshNode("Droid", scene.mesh(metalParts, "DroidBody"), metal);
    scene.meshNode("DroidGlow", scene.mesh(lit, "DroidGlow"), red, root);
    return scene;
}

SceneAssembler DroidGenerator::masterDroid() {
    SceneAssembler scene;
    lights(scene);
    const Detail detail{28, 10, 0.06f};
    const float size = 10.0f, lift = 3.0f;
    MeshBuilder torso, dome, lit;
    body(torso, size, lift, detail);
    // The dome gets its own mesh here so that it can wear a second metal.
    head(dome, size, lift, detail);
    glow(lit, size, lift, detail);
    const int metal = scene.material("MasterMetal", {0.3f, 0.38f, 0.5f});
    const int headMetal = scene.material("MasterHeadMetal", {0.55f, 0.6f, 0.68f});
    const int red = scene.material("RedGlow", {0.88f, 0.13f, 0.1f}, "", 1.0f);
    const int root = scene.meshNode("MasterDroid", scene.mesh(torso, "MasterBody"), metal);
    scene.meshNode("MasterHead", scene.mesh(dome, "MasterHead"), headMetal, root);
    scene.meshNode("GlowingParts", scene.mesh(lit, "GlowingParts"), red, root);
    return scene;
}
