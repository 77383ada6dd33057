/*
 * Computes the triangles of boxes, chamfered boxes and turned profiles and adds them to a
 * MeshBuilder, keeping no state between calls. Boxes pass through bevelBox, which places corners
 * around the origin, and boxFace, which shifts them to the centre and gives them one normal and
 * projected texture coordinates. Round solids are reduced to a profile that lathe turns about the
 * y axis; the direction of the profile decides which side is outside.
 */
#include "forge/objects/ShapeBuilder.h"

#include "forge/objects/VecMath.h"

#include <cmath>
#include <numbers>

namespace {

float component(const Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

Vec3 axisVector(int axis, float value) {
    Vec3 v;
    if (axis == 0) v.x = value;
    if (axis == 1) v.y = value;
    if (axis == 2) v.z = value;
    return v;
}

// Ties go to x, then y. The slanted faces of bevelBox depend on this: an x-y edge and every corner
// triangle are textured like an x face.
int dominantAxis(const Vec3& n) {
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (ax >= ay && ax >= az) return 0;
    return ay >= az ? 1 : 2;
}

// Texture coordinate of p (relative to the box centre) projected along the
// face's main axis.
void projectUv(MeshVertex& vertex, const Vec3& local, const Vec3& half, float uvScale) {
    const int axis = dominantAxis(vertex.normal);
    const int uAxis = axis == 0 ? 2 : 0;
    const int vAxis = axis == 1 ? 2 : 1;
    const float pu = component(local, uAxis), pv = component(local, vAxis);
    if (uvScale > 0) {
        vertex.u = pu * uvScale;
        vertex.v = pv * uvScale;
    } else {
        // Maps -half to 0 and +half to 1. With a half size of 2, a bevelled face reaching 1.5 runs
        // from 0.125 to 0.875, leaving the margin to the chamfers. Half must not be 0 along either
        // axis here.
        vertex.u = 0.5f + 0.5f * pu / component(half, uAxis);
        vertex.v = 0.5f + 0.5f * pv / component(half, vAxis);
    }
}

}  // namespace

void ShapeBuilder::boxFace(MeshBuilder& mesh, const Vec3 corners[4], const Vec3& normal, const Vec3& centre,
                           const Vec3& half, float uvScale) {
    MeshVertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = centre + corners[i];
        v[i].normal = normal;
        projectUv(v[i], corners[i], half, uvScale);
    }
    // bevelBox repeats the first corner as the fourth to ask for a single triangle.
    if (corners[3] == corners[0]) {
        mesh.triangle(v[0], v[1], v[2], normal);
    } else {
        mesh.quad(v[0], v[1], v[2], v[3], normal);
    }
}

void ShapeBuilder::box(MeshBuilder& mesh, const Vec3& centre, const Vec3& half, float uvScale) {
    bevelBox(mesh, centre, half, 0, uvScale);
}

void ShapeBuilder::bevelBox(MeshBuilder& mesh, const Vec3& centre, const Vec3& half, float bevel, float uvScale) {
    // Half size of the flat part of each face. The bevel must stay below the smallest half size,
    // or the corners swap sides: half (2, 1, 1) with bevel 0.25 gives (1.75, 0.75, 0.75).
    const Vec3 inner{half.x - bevel, half.y - bevel, half.z - bevel};
    // Faces: the plane at the full half size, spanning the inner size.
    for (int axis = 0; axis < 3; ++axis) {
        const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
        for (float s : {-1.0f, 1.0f}) {
            Vec3 corners[4];
            const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int i = 0; i < 4; ++i) {
                corners[i] = axisVector(axis, s * component(half, axis)) +
                             axisVector(a1, signs[i][0] * component(inner, a1)) +
                             axisVector(a2, signs[i][1] * component(inner, a2));
            }
            // The corners run in the same order for both signs of s, so their winding points
            // outwards on only one of the two sides; the normal is what tells the mesh which way
            // is out.
            boxFace(mesh, corners, axisVector(axis, s), centre, half, uvScale);
        }
    }
    if (bevel <= 0) return;
    // Edges: between two faces, along the third axis.
    for (int a = 0; a < 3; ++a) {
        const int b = (a + 1) % 3, c = (a + 2) % 3;
        for (float sa : {-1.0f, 1.0f}) {
            for (float sb : {-1.0f, 1.0f}) {
                // onA lies on the border of face a and onB on that of face b, so the strip between
                // them meets both faces without a gap.
                const Vec3 onA = axisVector(a, sa * component(half, a)) + axisVector(b, sb * component(inner, b));
                const Vec3 onB = axisVector(a, sa * component(inner, a)) + axisVector(b, sb * component(half, b));
                const Vec3 along = axisVector(c, component(inner, c));
                const Vec3 corners[4] = {onA - along, onA + along, onB + along, onB - along};
                boxFace(mesh, corners, normalised(axisVector(a, sa) + axisVector(b, sb)), centre, half, uvScale);
            }
        }
    }
    // Corners: one triangle each.
    for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f}) {
            for (float sz : {-1.0f, 1.0f}) {
                const Vec3 corners[4] = {{sx * half.x, sy * inner.y, sz * inner.z},
                                         {sx * inner.x, sy * half.y, sz * inner.z},
                                         {sx * inner.x, sy * inner.y, sz * half.z},
                                         {sx * half.x, sy * inner.y, sz * inner.z}};
                boxFace(mesh, corners, normalised({sx, sy, sz}), centre, half, uvScale);
            }
        }
    }
}

void ShapeBuilder::lathe(MeshBuilder& mesh, const std::vector<ProfilePoint>& profile, int segments, bool smooth) {
    const size_t count = profile.size();
    if (count < 2 || segments < 3) return;
    // Outward normal of each profile point in the (radius, height) plane, and
    // the profile length walked so far for the v coordinate.
    std::vector<ProfilePoint> normals(count);
    std::vector<float> walked(count, 0.0f);
    for (size_t k = 0; k < count; ++k) {
        // The slope at a point comes from its two neighbours; an end point replaces its own
        // missing neighbour.
        const ProfilePoint& before = profile[k == 0 ? 0 : k - 1];
        const ProfilePoint& after = profile[k + 1 < count ? k + 1 : k];
        const float dr = after.radius - before.radius, dy = after.height - before.height;
        const float l = std::sqrt(dr * dr + dy * dy);
        // A quarter turn to the right: straight up (0, 1) gives (1, 0), away from the axis, and
        // outwards (1, 0) gives (0, -1), down. Coinciding neighbours have no direction and get the
        // sideways normal.
        normals[k] = l > 0 ? ProfilePoint{dy / l, -dr / l} : ProfilePoint{1, 0};
        if (k > 0) {
            const float sr = profile[k].radius - profile[k - 1].radius;
            const float sy = profile[k].height - profile[k - 1].height;
            walked[k] = walked[k - 1] + std::sqrt(sr * sr + sy * sy);
        }
    }
    const float total = walked.back() > 0 ? walked.back() : 1.0f;
    auto vertex = [&](size_t k, int step, const ProfilePoint& normal) {
        // The modulo brings the last step back to angle 0, so the closing vertices land exactly on
        // the first ones. u keeps the plain step and so ends at 1 instead of falling back to 0.
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(step % segments) / static_cast<float>(segments);
        const float c = std::cos(angle), s = std::sin(angle);
        MeshVertex v;
        v.position = {profile[k].radius * s, profile[k].height, profile[k].radius * c};
        v.normal = {normal.radius * s, normal.height, normal.radius * c};
        v.u = static_cast<float>(step) / static_cast<float>(segments);
        v.v = walked[k] / total;
        return v;
    };
    for (size_t k = 0; k + 1 < count; ++k) {
        const float dr = profile[k + 1].radius - profile[k].radius;
        const float dy = profile[k + 1].height - profile[k].height;
        const float l = std::sqrt(dr * dr + dy * dy);
        if (l <= 0) continue;
        // Also decides the facing of the triangles in smooth mode. vertex still turns it by each
        // step's angle, so faceting shows along the profile but not around the axis.
        const ProfilePoint flat{dy / l, -dr / l};
        for (int step = 0; step < segments; ++step) {
            const MeshVertex a = vertex(k, step, smooth ? normals[k] : flat);
            const MeshVertex b = vertex(k, step + 1, smooth ? normals[k] : flat);
            const MeshVertex c = vertex(k + 1, step + 1, smooth ? normals[k + 1] : flat);
            const MeshVertex d = vertex(k + 1, step, smooth ? normals[k + 1] : flat);
            const float mid = 2 * std::numbers::pi_v<float> * (static_cast<float>(step) + 0.5f) / static_cast<float>(segments);
            const Vec3 facing{flat.radius * std::sin(mid), flat.height, flat.radius * std::cos(mid)};
            // A ring of radius 0 is a single point, and a triangle with its edge there would have
            // no area. A cone's tip thus gets one triangle per step.
            if (profile[k].radius > 0) mesh.triangle(a, b, c, facing);
            if (profile[k + 1].radius > 0) mesh.triangle(a, c, d, facing);
        }
    }
}

void ShapeBuilder::cylinder(MeshBuilder& mesh, float radius, float y0, float y1, int segments) {
    // Wall and caps are turned separately so that they share no normals and the rims look sharp.
    // The wall faces outwards only while y1 is above y0.
    lathe(mesh, {{radius, y0}, {radius, y1}}, segments, true);
    lathe(mesh, {{0, y0}, {radius, y0}}, segments, false);
    lathe(mesh, {{radius, y1}, {0, y1}}, segments, false);
}

void ShapeBuilder::spheroid(MeshBuilder& mesh, float radius, float halfHeight, int segments, int rings) {
    std::vector<ProfilePoint> profile;
    for (int ring = 0; ring <= rings; ++ring) {
        const float angle = std::numbers::pi_v<float> * static_cast<float>(ring) / static_cast<float>(rings);
        // Climbs from the bottom pole, which keeps the outside on the right. At least two rings
        // are needed: with one, both points lie on the axis and nothing is drawn.
        profile.push_back({radius * std::sin(angle), -halfHeight * std::cos(angle)});
    }
    // The sine of float pi is not exactly 0, and lathe's radius tests look for poles that lie on
    // the axis.
    profile.front().radius = 0;
    profile.back().radius = 0;
    lathe(mesh, profile, segments, true);
}
