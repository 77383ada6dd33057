// PolygonMesh: a mesh of quads or triangles kept on the processor side, the
// source of a VBO. The cloth effects build a grid with it, upload it once and
// then deform the copy in the buffer.
//
// Arrays are flat: 3 floats per position, normal and face normal, 2 per
// texture coordinate, indicesPerPolygon ints per polygon.
#pragma once

#include <cstddef>
#include <vector>

class PolygonMesh {
public:
    // Creates every array (zero-filled) and empty polygon lists per vertex.
    void allocate(int numVertices, int numPolygons, int perPolygon);

    // Polygon p uses the vertices in the given order; each vertex lists p.
    void setQuad(int p, int a, int b, int c, int d);
    void setTriangle(int p, int a, int b, int c);

    // faceNormal(p) = normalise((Q - R) x (Q - P)) for the first three
    // vertices P, Q, R of each polygon, read from this mesh's positions or
    // from an outside copy of them (a mapped vertex buffer).
    void computeFaceNormals();
    void computeFaceNormals(const float* positions);

    float* vertex(int v) { return &vertices[3 * static_cast<std::size_t>(v)]; }
    float* normal(int v) { return &normals[3 * static_cast<std::size_t>(v)]; }
    float* texCoord(int v) { return &texCoords[2 * static_cast<std::size_t>(v)]; }
    const float* faceNormal(int p) const { return &faceNormals[3 * static_cast<std::size_t>(p)]; }
    const std::vector<int>& polygonsOfVertex(int v) const { return vertexPolygons[static_cast<std::size_t>(v)]; }

    const float* vertexData() const { return vertices.data(); }
    const float* normalData() const { return normals.data(); }
    const float* texCoordData() const { return texCoords.data(); }
    const int* indexData() const { return indices.data(); }

    int getVertexCount() const { return vertexCount; }
    int getPolygonCount() const { return polygonCount; }
    int getIndicesPerPolygon() const { return indicesPerPolygon; }

private:
    void setPolygon(int p, const int* corners, int count);

    std::vector<std::vector<int>> vertexPolygons;
    std::vector<float> vertices;
    std::vector<float> normals;
    std::vector<float> faceNormals;
    std::vector<int> indices;
    std::vector<float> texCoords;
    int vertexCount = 0;
    int polygonCount = 0;
    int indicesPerPolygon = 0;
};
