// VBO: a PolygonMesh in OpenGL buffer objects, one tightly packed buffer per
// stream (positions, normals, texture coordinates) plus an index buffer, all
// GL_DYNAMIC_DRAW. Positions can be rewritten in place each frame through
// map/unmap; draw() feeds the fixed-function client arrays, so it works with
// and without a shader program.
#pragma once

#include <GL/glew.h>

class PolygonMesh;

class VBO {
public:
    explicit VBO(const PolygonMesh& mesh);
    ~VBO();

    VBO(const VBO&) = delete;
    VBO& operator=(const VBO&) = delete;

    // Maps the position buffer with GL_WRITE_ONLY or GL_READ_ONLY access.
    void map(GLenum access);
    // vertexCount x 3 floats between map and unmap; null otherwise or when
    // mapping failed.
    float* mappedVertices() const { return vertices; }
    void unmap();

    // Draws every polygon with the primitive mode (GL_QUADS for quad meshes).
    void draw(GLenum mode) const;

    int getVertexCount() const { return vertexCount; }
    int getPolygonCount() const { return polygonCount; }

private:
    GLuint vertexBuffer = 0;
    GLuint texCoordBuffer = 0;
    GLuint normalBuffer = 0;
    GLuint indexBuffer = 0;
    float* vertices = nullptr;
    int vertexCount = 0;
    int polygonCount = 0;
    int indicesPerPolygon = 0;
};
