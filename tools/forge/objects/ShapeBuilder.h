// ShapeBuilder: the few solids the production's objects are made of, added to
// a MeshBuilder under its current placement: boxes (plain or with chamfered
// edges, flat normals) and surfaces of revolution about the y axis (smooth or
// faceted), from which cylinders, cones, domes and hulls are made.
#pragma once

#include "forge/objects/MeshBuilder.h"

#include <vector>

struct ProfilePoint {
    float radius;
    float height;
};

class ShapeBuilder {
public:
    // A box around centre with the given half sizes. Texture coordinates are
    // projected along each face's axis: uvScale texture units per object unit,
    // or 0 to stretch the texture once over each face.
    static void box(MeshBuilder& mesh, const Vec3& centre, const Vec3& half, float uvScale = 0);
    // The same box with every edge cut off at 45 degrees, bevel units deep.
    static void bevelBox(MeshBuilder& mesh, const Vec3& centre, const Vec3& half, float bevel, float uvScale = 0);
    // The profile turned about the y axis in segments steps. The profile runs
    // with the outside on its right (up the outside of a wall, outwards along
    // a floor, inwards along a lid). Smooth normals follow the profile's
    // curve; faceted ones are per face.
    static void lathe(MeshBuilder& mesh, const std::vector<ProfilePoint>& profile, int segments, bool smooth);
    // An upright cylinder from y0 to y1 with flat caps.
    static void cylinder(MeshBuilder& mesh, float radius, float y0, float y1, int segments);
    // A closed ellipsoid of revolution: radius across, halfHeight along y.
    static void spheroid(MeshBuilder& mesh, float radius, float halfHeight, int segments, int rings);

private:
    static void boxFace(MeshBuilder& mesh, const Vec3 corners[4], const Vec3& normal, const Vec3& centre,
                        const Vec3& half, float uvScale);
};
