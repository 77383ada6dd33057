// MeshBuffer: the static geometry of one mesh of a 3D object: an interleaved
// vertex buffer (position, then normal, then texture coordinate, each part
// optional) and an optional buffer of triangle indices, all GL_STATIC_DRAW.
//
// enableArrays/drawArrays/disableArrays are separate so that a scene can draw
// many nodes sharing one mesh with a single setup; draw() does all three.
#pragma once

#include <GL/glew.h>

#include <array>
#include <string>

class MeshBuffer {
public:
    MeshBuffer() = default;
    ~MeshBuffer();

    MeshBuffer(const MeshBuffer&) = delete;
    MeshBuffer& operator=(const MeshBuffer&) = delete;

    // data holds vertexCount interleaved vertices of the given component counts
    // (3 or 0 for positions and normals, 2 or 0 for texture coordinates).
    void createVertexBuffer(int vertexCount, int vertexComponents, int normalComponents, int texCoordComponents,
                            const float* data);
    // data holds 3 unsigned indices per triangle.
    void createIndexBuffer(int triangleCount, const unsigned int* data);

    void setName(const std::string& text) { name = text; }
    const std::string& getName() const { return name; }
    void setMeshId(int id) { meshId = id; }
    int getMeshId() const { return meshId; }
    void setBoundsMin(float x, float y, float z) { boundsMin = {x, y, z}; }
    void setBoundsMax(float x, float y, float z) { boundsMax = {x, y, z}; }
    const std::array<float, 3>& getBoundsMin() const { return boundsMin; }
    const std::array<float, 3>& getBoundsMax() const { return boundsMax; }
    // The box of the uploaded positions (the file's bounds above may be
    // wrong; this one holds every vertex drawn). Empty (min above max)
    // without vertices.
    const std::array<float, 3>& getExtentMin() const { return extentMin; }
    const std::array<float, 3>& getExtentMax() const { return extentMax; }

    int getVertexCount() const { return vertexCount; }
    int getStride() const { return stride; }

    void enableArrays() const;
    // Disables the client arrays and unbinds the buffers enableArrays bound.
    void disableArrays() const;
    // Triangles: indexed when there are indices, else the vertices in order.
    void drawArrays() const;
    void draw() const;
    // The triangle indices (without indices, the vertices in order) drawn as
    // GL_LINES pairs: a wireframe-like view.
    void drawLines() const;

private:
    void measureExtent(const float* data);

    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    int vertexCount = 0;
    int triangleCount = 0;
    int vertexComponents = 0;
    int normalComponents = 0;
    int texCoordComponents = 0;
    int stride = 0;
    std::array<float, 3> boundsMin{};
    std::array<float, 3> boundsMax{};
    std::array<float, 3> extentMin{1.0f, 1.0f, 1.0f};
    std::array<float, 3> extentMax{-1.0f, -1.0f, -1.0f};
    int meshId = 0;
    std::string name;
};
