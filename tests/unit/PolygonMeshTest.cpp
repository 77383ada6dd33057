/*
 * Checks the polygon mesh's bookkeeping and normals: which corners each polygon has, which
 * polygons meet at a vertex, and the unit normals computed from the mesh's own positions or from
 * an outside array.
 */
#include "render/PolygonMesh.h"

#include <gtest/gtest.h>

namespace {

void place(PolygonMesh& mesh, int v, float x, float y, float z) {
    float* p = mesh.vertex(v);
    p[0] = x;
    p[1] = y;
    p[2] = z;
}

}  // namespace

TEST(PolygonMesh, PolygonsRecordTheirCornersAndEachVertexItsPolygons) {
    PolygonMesh mesh;
    mesh.allocate(6, 2, 4);
    // The two quads share the edge between vertices 1 and 4, so vertex 1 must list both polygons.
    mesh.setQuad(0, 0, 1, 4, 3);
    mesh.setQuad(1, 1, 2, 5, 4);
    EXPECT_EQ(std::vector<int>(mesh.indexData(), mesh.indexData() + 8), (std::vector<int>{0, 1, 4, 3, 1, 2, 5, 4}));
    EXPECT_EQ(mesh.polygonsOfVertex(1), (std::vector<int>{0, 1}));
    EXPECT_EQ(mesh.polygonsOfVertex(0), (std::vector<int>{0}));
    EXPECT_EQ(mesh.texCoord(5)[1], 0.0f);
}

TEST(PolygonMesh, FaceNormalsFollowTheCornerOrder) {
    PolygonMesh mesh;
    mesh.allocate(4, 2, 3);
    place(mesh, 0, 0, 0, 0);
    place(mesh, 1, 2, 0, 0);
    place(mesh, 2, 2, 2, 0);
    place(mesh, 3, 4, 0, 0);
    mesh.setTriangle(0, 0, 1, 2);  // (Q - R) x (Q - P) = (0,-2,0) x (2,0,0) = (0,0,4)
    mesh.setTriangle(1, 0, 1, 3);  // all on one line: no direction
    mesh.computeFaceNormals();
    // (0,0,4) has length 4 and is scaled to (0,0,1); the zero vector below must stay zero, not be
    // divided by its length.
    EXPECT_EQ(std::vector<float>(mesh.faceNormal(0), mesh.faceNormal(0) + 3), (std::vector<float>{0, 0, 1}));
    EXPECT_EQ(std::vector<float>(mesh.faceNormal(1), mesh.faceNormal(1) + 3), (std::vector<float>{0, 0, 0}));

    // The same triangle read from an outside copy with R moved below the line.
    const float moved[] = {0, 0, 0, 2, 0, 0, 2, -2, 0, 4, 0, 0};
    // With R at (2,-2,0), (0,2,0) x (2,0,0) = (0,0,-4), so the normal flips.
    mesh.computeFaceNormals(moved);
    EXPECT_EQ(std::vector<float>(mesh.faceNormal(0), mesh.faceNormal(0) + 3), (std::vector<float>{0, 0, -1}));
}
