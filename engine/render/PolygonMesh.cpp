/*
 * Fills flat vertex and index arrays for a mesh with a fixed number of corners per polygon, and
 * derives one normal per polygon. allocate sizes everything and must come first; the setters then
 * write indices and the reverse vertex-to-polygon lists, and the face normals are computed from
 * those indices.
 */
#include "render/PolygonMesh.h"

#include <cmath>

void PolygonMesh::allocate(int numVertices, int numPolygons, int perPolygon) {
    vertexCount = numVertices;
    polygonCount = numPolygons;
    indicesPerPolygon = perPolygon;
    const size_t v = static_cast<size_t>(vertexCount);
    const size_t p = static_cast<size_t>(polygonCount);
    vertexPolygons.assign(v, {});
    vertices.assign(3 * v, 0.0f);
    normals.assign(3 * v, 0.0f);
    texCoords.assign(2 * v, 0.0f);
    faceNormals.assign(3 * p, 0.0f);
    indices.assign(p * static_cast<size_t>(indicesPerPolygon), 0);
}

void PolygonMesh::setPolygon(int p, const int* corners, int count) {
    // Polygon p owns a fixed run of the index array: with 4 corners each, polygon 2 starts at
    // index 8.
    int* slot = &indices[static_cast<size_t>(p) * static_cast<size_t>(indicesPerPolygon)];
    for (int i = 0; i < count; ++i) {
        slot[i] = corners[i];
        // This appends, so setting the same polygon twice lists it twice; allocate clears the
        // lists.
        vertexPolygons[static_cast<size_t>(corners[i])].push_back(p);
    }
}

void PolygonMesh::setQuad(int p, int a, int b, int c, int d) {
    const int corners[4] = {a, b, c, d};
    setPolygon(p, corners, 4);
}

void PolygonMesh::setTriangle(int p, int a, int b, int c) {
    const int corners[3] = {a, b, c};
    setPolygon(p, corners, 3);
}

void PolygonMesh::computeFaceNormals() { computeFaceNormals(vertices.data()); }

void PolygonMesh::computeFaceNormals(const float* positions) {
    // Three corners are needed to span a plane.
    if (indicesPerPolygon < 3) return;
    for (int p = 0; p < polygonCount; ++p) {
        const int* corner = &indices[static_cast<size_t>(p) * static_cast<size_t>(indicesPerPolygon)];
        const float* P = positions + 3 * static_cast<size_t>(corner[0]);
        const float* Q = positions + 3 * static_cast<size_t>(corner[1]);
        const float* R = positions + 3 * static_cast<size_t>(corner[2]);
        const float u[3] = {Q[0] - R[0], Q[1] - R[1], Q[2] - R[2]};
        const float w[3] = {Q[0] - P[0], Q[1] - P[1], Q[2] - P[2]};
        // The cross product u x w. P (0,0,0), Q (1,0,0), R (1,1,0) give u (0,-1,0), w (1,0,0) and
        // the normal (0,0,1), so counter-clockwise corners face the viewer. A quad's fourth corner
        // plays no part.
        float n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        float* out = &faceNormals[3 * static_cast<size_t>(p)];
        // A degenerate polygon gets a zero normal rather than NaNs.
        for (int i = 0; i < 3; ++i) out[i] = length > 0.0f ? n[i] / length : 0.0f;
    }
}
