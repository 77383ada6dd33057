/*
 * Builds the stadium's shell and crowd from flat pieces computed out of the measures in
 * ArenaLayout. The long sides are made once and mirrored in z by a sign s, the round ends once and
 * mirrored in x by a sign e, with endPoint and endAngle giving the corners of the ends. Each
 * function fills a MeshBuilder, registers mesh and material, and adds its nodes to the scene,
 * which is all they share. The pieces fit only because they use the same radii, heights and angle
 * steps, so a measure should be changed in ArenaLayout and not in one function.
 */
#include "forge/objects/ArenaStands.h"

#include "forge/objects/ArenaLayout.h"
#include "forge/objects/ShapeBuilder.h"
#include "forge/objects/VecMath.h"

#include <cmath>
#include <numbers>

using namespace ArenaLayout;

namespace {

// The floor, wall, tiers and ground all divide their arcs by this count, 18 degrees a step, so
// their corners coincide and no gaps open between them.
constexpr int endSegments = 10;

MeshVertex at(const Vec3& position, const Vec3& normal, float u = 0, float v = 0) {
    return {position, normal, u, v};
}

// A small integer hash for the crowd's deterministic variety, in 0..1.
float jitter(int a, int b) {
    // Unsigned products wrap round instead of overflowing. The factors differ, so swapping a and b
    // generally gives another value; crowd uses this to get two numbers per spectator.
    uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Keeps the low 16 bits, into which the shifts have mixed higher ones. Both 0 and 1 can occur.
    return static_cast<float>(h & 0xffff) / 65535.0f;
}

// Floor texture coordinates: the whole floor is one picture, read from the
// +z side (its top edge at z = -64).
MeshVertex floorVertex(float x, float z) {
    // 480 units: x = -240 gives u = 0 and x = 240 gives u = 1, while z = -64 gives v = 1 and z =
    // 64 gives v = 0.
    const float length = 2 * (straightHalf + floorHalfWidth);
    return at({x, 0, z}, {0, 1, 0}, (x + straightHalf + floorHalfWidth) / length,
              (floorHalfWidth - z) / (2 * floorHalfWidth));
}

// Point on the ring of radius r round the centre of end e (-1 or +1) at angle a
// (0 points straight out along x).
Vec3 endPoint(float e, float r, float a, float y) {
    // Only x is mirrored by e, so the same corner order winds the opposite way at the other end.
    // Callers therefore also hand the mesh the direction each face looks.
    return {e * (straightHalf + r * std::cos(a)), y, r * std::sin(a)};
}

// Steps 0, 5 and 10 give -90, 0 and 90 degrees. At the first and last the cosine vanishes, so the
// arc meets the straight sides at x = 176 or -176.
float endAngle(int step) { return -std::numbers::pi_v<float> / 2 + std::numbers::pi_v<float> * static_cast<float>(step) / endSegments; }

}  // namespace

void ArenaStands::build(SceneAssembler& scene) {
    // The crowd before the stands behind it: meshes draw in the order they
    // first appear, and a software renderer skips hidden pixels drawn later.
    floor(scene);
    ground(scene);
    wall(scene);
    crowd(scene);
    stands(scene);
    floodlights(scene);
}

void ArenaStands::floor(SceneAssembler& scene) {
    MeshBuilder mesh;
    const Vec3 up{0, 1, 0};
    const int columns = 8;
    for (int i = 0; i < columns; ++i) {
        // Both edges come from one formula, so neighbouring strips, 44 units long, share their
        // corners exactly.
        const float x0 = -straightHalf + 2 * straightHalf * static_cast<float>(i) / columns;
        const float x1 = -straightHalf + 2 * straightHalf * static_cast<float>(i + 1) / columns;
        mesh.quad(floorVertex(x0, -floorHalfWidth), floorVertex(x1, -floorHalfWidth), floorVertex(x1, floorHalfWidth),
                  floorVertex(x0, floorHalfWidth), up);
    }
    for (float e : {-1.0f, 1.0f}) {
        for (int step = 0; step < endSegments; ++step) {
            const Vec3 a = endPoint(e, floorHalfWidth, endAngle(step), 0);
            const Vec3 b = endPoint(e, floorHalfWidth, endAngle(step + 1), 0);
            // A fan round the centre of the half disc. Going through floorVertex again continues
            // the picture across the seam with the straight part.
            mesh.triangle(floorVertex(e * straightHalf, 0), floorVertex(a.x, a.z), floorVertex(b.x, b.z), up);
        }
    }
    const int material = scene.material("FloorSurface", {1, 1, 1}, "arena_floor.png", 1.0f);
    scene.meshNode("Floor", scene.mesh(mesh, "Floor"), material);
}

void ArenaStands::ground(SceneAssembler& scene) {
    // A ring of land from the stands' outer wall to near the far plane, so
    // views from outside and above show ground, not the sky box's floor.
    MeshBuilder mesh;
    const Vec3 up{0, 1, 0};
    const float inner = standEnd, outer = 640.0f;
    // Walks one closed loop: steps 0 to 10 are the +x end, 11 to 21 the -x end. The half turn
    // added for the second end keeps the angle running the same way, which endPoint's mirroring
    // would not. Step 10 is (176, 0, radius) and step 11 is (-176, 0, radius), so the quad between
    // them is a straight side.
    auto outline = [](float radius, int step) {
        // Ten steps round each end, joined by the straight sides.
        const int end = step / (endSegments + 1);
        const int k = step % (endSegments + 1);
        const float e = end == 0 ? 1.0f : -1.0f;
        const float a = endAngle(k) + (end == 0 ? 0.0f : std::numbers::pi_v<float>);
        return Vec3{e * straightHalf + radius * std::cos(a), 0, radius * std::sin(a)};
    };
    const int steps = 2 * (endSegments + 1);
    for (int step = 0; step < steps; ++step) {
        // Joins step 21 back to step 0, which makes the other straight side.
        const int next = (step + 1) % steps;
        mesh.quad(at(outline(inner, step), up), at(outline(inner, next), up), at(outline(outer, next), up),
                  at(outline(outer, step), up), up);
    }
    const int material = scene.material("Ground", {0.16f, 0.12f, 0.18f});
    scene.meshNode("Ground", scene.mesh(mesh, "Ground"), material);
}

void ArenaStands::wall(SceneAssembler& scene) {
    MeshBuilder mesh;
    const Vec3 up{0, 1, 0};
    const float inner = floorHalfWidth, outer = standStart;
    for (float s : {-1.0f, 1.0f}) {
        const Vec3 in{0, 0, -s};
        // The wall gets an inner face and a top but no back, since the first tier starts right
        // behind it at the same height.
        mesh.quad(at({-straightHalf, 0, s * inner}, in), at({straightHalf, 0, s * inner}, in),
                  at({straightHalf, wallHeight, s * inner}, in), at({-straightHalf, wallHeight, s * inner}, in), in);
        mesh.quad(at({-straightHalf, wallHeight, s * inner}, up), at({straightHalf, wallHeight, s * inner}, up),
                  at({straightHalf, wallHeight, s * outer}, up), at({-straightHalf, wallHeight, s * outer}, up), up);
    }
    for (float e : {-1.0f, 1.0f}) {
        for (int step = 0; step < endSegments; ++step) {
            const float a0 = endAngle(step), a1 = endAngle(step + 1);
            // Each corner's normal points at the centre of the arc, so neighbouring pieces share
            // normals and can shade as one curve; the mean of the two is the way the flat piece
            // looks.
            const Vec3 n0{-e * std::cos(a0), 0, -std::sin(a0)};
            const Vec3 n1{-e * std::cos(a1), 0, -std::sin(a1)};
            const Vec3 facing = normalised(n0 + n1);
            mesh.quad(at(endPoint(e, inner, a0, 0), n0), at(endPoint(e, inner, a1, 0), n1),
                      at(endPoint(e, inner, a1, wallHeight), n1), at(endPoint(e, inner, a0, wallHeight), n0), facing);
            mesh.quad(at(endPoint(e, inner, a0, wallHeight), up), at(endPoint(e, inner, a1, wallHeight), up),
                      at(endPoint(e, outer, a1, wallHeight), up), at(endPoint(e, outer, a0, wallHeight), up), up);
        }
    }
    const int material = scene.material("WallPaint", {0.42f, 0.12f, 0.10f});
    scene.meshNode("Wall", scene.mesh(mesh, "Wall"), material);
}

void ArenaStands::stands(SceneAssembler& scene) {
    MeshBuilder mesh;
    const Vec3 up{0, 1, 0};
    // 3 + 23 * 1.5 = 37.5, which puts the parapet's rim at 39.5.
    const float top = tierTop(tiers - 1);
    const float parapet = top + 2.0f;
    for (float s : {-1.0f, 1.0f}) {
        const Vec3 in{0, 0, -s}, out{0, 0, s};
        auto across = [&](float z, float y0, float y1, const Vec3& n) {
            mesh.quad(at({-straightHalf, y0, s * z}, n), at({straightHalf, y0, s * z}, n),
                      at({straightHalf, y1, s * z}, n), at({-straightHalf, y1, s * z}, n), n);
        };
        for (int r = 0; r < tiers; ++r) {
            // Tier 1, for example, runs from 68.5 to 71 at height 4.5; the last tier ends at 126,
            // which is standEnd.
            const float z0 = standStart + tierRun * static_cast<float>(r), z1 = z0 + tierRun;
            mesh.quad(at({-straightHalf, tierTop(r), s * z0}, up), at({straightHalf, tierTop(r), s * z0}, up),
                      at({straightHalf, tierTop(r), s * z1}, up), at({-straightHalf, tierTop(r), s * z1}, up), up);
            // Tier 0 needs no riser because it is level with the wall's top.
            if (r > 0) across(z0, tierTop(r - 1), tierTop(r), in);
        }
        across(standEnd, top, parapet, in);
        // Unlike the inner face, this one goes down to the ground, where the ring of land begins
        // at the same distance.
        across(standEnd, 0, parapet, out);
        mesh.quad(at({-straightHalf, parapet, s * standEnd}, up), at({straightHalf, parapet, s * standEnd}, up),
                  at({straightHalf, parapet, s * (standEnd + 1)}, up),
                  at({-straightHalf, parapet, s * (standEnd + 1)}, up), up);
    }
    for (float e : {-1.0f, 1.0f}) {
        for (int step = 0; step < endSegments; ++step) {
            const float a0 = endAngle(step), a1 = endAngle(step + 1);
            const Vec3 in0{-e * std::cos(a0), 0, -std::sin(a0)}, in1{-e * std::cos(a1), 0, -std::sin(a1)};
            const Vec3 inward = normalised(in0 + in1);
            for (int r = 0; r < tiers; ++r) {
                // The straight tiers' distances serve here as radii, so the steps line up where
                // side and end meet.
                const float r0 = standStart + tierRun * static_cast<float>(r), r1 = r0 + tierRun;
                const float y = tierTop(r);
                mesh.quad(at(endPoint(e, r0, a0, y), up), at(endPoint(e, r0, a1, y), up),
                          at(endPoint(e, r1, a1, y), up), at(endPoint(e, r1, a0, y), up), up);
                if (r == 0) continue;
                mesh.quad(at(endPoint(e, r0, a0, tierTop(r - 1)), in0), at(endPoint(e, r0, a1, tierTop(r - 1)), in1),
                          at(endPoint(e, r0, a1, y), in1), at(endPoint(e, r0, a0, y), in0), inward);
            }
            const Vec3 out0 = in0 * -1, out1 = in1 * -1;
            mesh.quad(at(endPoint(e, standEnd, a0, top), in0), at(endPoint(e, standEnd, a1, top), in1),
                      at(endPoint(e, standEnd, a1, parapet), in1), at(endPoint(e, standEnd, a0, parapet), in0), inward);
            mesh.quad(at(endPoint(e, standEnd, a0, 0), out0), at(endPoint(e, standEnd, a1, 0), out1),
                      at(endPoint(e, standEnd, a1, parapet), out1), at(endPoint(e, standEnd, a0, parapet), out0),
                      inward * -1);
            mesh.quad(at(endPoint(e, standEnd, a0, parapet), up), at(endPoint(e, standEnd, a1, parapet), up),
                      at(endPoint(e, standEnd + 1, a1, parapet), up), at(endPoint(e, standEnd + 1, a0, parapet), up),
                      up);
        }
    }
    const int material = scene.material("StandConcrete", {0.29f, 0.42f, 0.54f});
    scene.meshNode("Stands", scene.mesh(mesh, "Stands"), material);
}

void ArenaStands::crowd(SceneAssembler& scene) {
    // Bottom, Middle and Top divide a side along x, not by height: each part holds all 24 tiers.
    const char* names[2][3] = {{"TribuneBottomLeft", "TribuneMiddleLeft", "TribuneTopLeft"},
                               {"TribuneBottomRight", "TribuneMiddleRight", "TribuneTopRight"}};
    // Columns of each third of a side: 43, 42 and 43.
    const int firstColumn[4] = {0, 43, 85, columnsPerSide};
    const int material = scene.material("Crowd", {1, 1, 1}, "", 1.0f);
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? -1.0f : 1.0f;
        const Vec3 facing{0, 0, -s};
        for (int part = 0; part < 3; ++part) {
            MeshBuilder mesh;
            for (int i = firstColumn[part]; i < firstColumn[part + 1]; ++i) {
                // The right side carries on the count: side 1 with i = 5 is map column 133.
                const int mapColumn = side * columnsPerSide + i;
                for (int r = 0; r < tiers; ++r) {
                    // Seats are 2.75 apart and cards 2.2 wide, which leaves 0.55. A shift of at
                    // most 0.25 either way cannot make neighbours overlap.
                    const float x = -straightHalf + seatPitch * (static_cast<float>(i) + 0.5f) +
                                    (jitter(mapColumn, r) - 0.5f) * 0.5f;
                    const float z = s * (standStart + tierRun * (static_cast<float>(r) + 0.55f));
                    // Swapped arguments keep the height from following the sideways shift. With
                    // tiers rising by 1.5, a card reaches 0.8 to 1.3 above the tier behind it.
                    const float height = 2.3f + 0.5f * jitter(r, mapColumn);
                    const float half = 1.1f;
                    const float y0 = tierTop(r), y1 = y0 + height;
                    // The inset keeps coordinates off the texel's edges, where fract jumps back to
                    // 0 and a lookup could slip into the neighbour. Column 133 spans 133.02 / 256
                    // to 133.98 / 256.
                    const float u0 = (static_cast<float>(mapColumn) + 0.02f) / mapColumns;
                    const float u1 = (static_cast<float>(mapColumn) + 0.98f) / mapColumns;
                    const float v0 = (static_cast<float>(r) + 0.02f) / mapRows;
                    const float v1 = (static_cast<float>(r) + 0.98f) / mapRows;
                    // Seen from the floor the card's left edge has the smaller u.
                    const float left = x - s * half, right = x + s * half;
                    mesh.quad(at({left, y0, z}, facing, u0, v0), at({right, y0, z}, facing, u1, v0),
                              at({right, y1, z}, facing, u1, v1), at({left, y1, z}, facing, u0, v1), facing);
                }
            }
            scene.meshNode(names[side][part], scene.mesh(mesh, names[side][part]), material);
        }
    }
}

void ArenaStands::floodlights(SceneAssembler& scene) {
    MeshBuilder mast;
    ShapeBuilder::bevelBox(mast, {0, 34, 0}, {1.4f, 34, 1.4f}, 0.3f);
    Matrix4 head = Matrix4::rotationX(20.0f * std::numbers::pi_v<float> / 180.0f);
    head.setTranslation({0, 70.0f, 0});
    // Set after the mast's box, so the mast stays upright from 0 to 68 and only the head is
    // tipped.
    mast.setPlacement(head);
    ShapeBuilder::bevelBox(mast, {0, 0, 0}, {8, 3.5f, 1.2f}, 0.4f);
    // The lamp bank faces +z, tipped 20 degrees down towards the floor.
    MeshBuilder lamps;
    Matrix4 tilt = Matrix4::rotationX(20.0f * std::numbers::pi_v<float> / 180.0f);
    // The same tilt as the head, moved 1.3 forwards so that the lamps show on its front; change
    // both angles together.
    tilt.setTranslation({0, 70.0f, 1.3f});
    lamps.setPlacement(tilt);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Columns sit at -5.4, -1.8, 1.8 and 5.4. Lamps 3 wide leave gaps of 0.6 and stay
            // within the head's 16.
            ShapeBuilder::box(lamps, {-5.4f + 3.6f * static_cast<float>(column), -1.6f + 3.2f * static_cast<float>(row), 0.2f},
                              {1.5f, 1.4f, 0.3f});
        }
    }
    const int mastMesh = scene.mesh(mast, "FloodlightMast");
    const int lampMesh = scene.mesh(lamps, "FloodlightLamps");
    const int steel = scene.material("Gunmetal", {0.18f, 0.2f, 0.25f});
    const int lamp = scene.material("Lamp", {1.0f, 0.91f, 0.78f}, "", 1.0f);
    int n = 1;
    for (float e : {-1.0f, 1.0f}) {
        for (float s : {-1.0f, 1.0f}) {
            // At (200, 138) a tower is about 140 from the centre of the end's arcs, beyond the
            // parapet's outer rim at 127.
            const Vec3 place{e * (straightHalf + 24), 0, s * (standEnd + 12)};
            // Turn the lamp face (+z) towards the middle of the floor.
            Matrix4 local = Matrix4::rotationY(std::atan2(-place.x, -place.z));
            local.setTranslation(place);
            const std::string name = "Floodlight" + std::to_string(n++);
            const int node = scene.meshNode(name, mastMesh, steel, SceneAssembler::root, local);
            // Without a matrix of its own, the lamp node follows the mast's place and turn.
            scene.meshNode(name + "Lamps", lampMesh, lamp, node);
        }
    }
}
