/*
 * Copies a PolygonMesh into separate GL buffers for positions, normals, texture coordinates and
 * indices, and draws them as indexed polygons. Between map and unmap the positions can be reached
 * through the vertices pointer; unmap must come before the next draw, because GL may not source
 * vertices from a mapped buffer.
 */
#include "render/VBO.h"

#include "core/GLError.h"
#include "core/RasterDiscard.h"
#include "render/PolygonMesh.h"

namespace {

GLuint createBuffer(GLenum binding, size_t bytes, const void* data) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(binding, buffer);
    // GL copies the data here, so later changes to the mesh do not reach the buffer.
    glBufferData(binding, static_cast<GLsizeiptr>(bytes), data, GL_DYNAMIC_DRAW);
    checkGLError("VBO::validateBuffer");
    glBindBuffer(binding, 0);
    return buffer;
}

// Every stream element (float or 32-bit index) takes 4 bytes.
size_t streamBytes(int count, int components) {
    // Widened before multiplying, so the product is not limited to int; 100 positions of 3 floats
    // take 1200 bytes.
    return static_cast<size_t>(count) * static_cast<size_t>(components) * 4;
}

// A PolygonMesh always carries all three streams.
constexpr int positionComponents = 3;
constexpr int normalComponents = 3;
constexpr int texCoordComponents = 2;

}  // namespace

VBO::VBO(const PolygonMesh& mesh)
    : vertexCount(mesh.getVertexCount()),
      polygonCount(mesh.getPolygonCount()),
      indicesPerPolygon(mesh.getIndicesPerPolygon()) {
    vertexBuffer = createBuffer(GL_ARRAY_BUFFER, streamBytes(vertexCount, positionComponents), mesh.vertexData());
    // Without corners there is nothing to index, and draw then asks for 0 indices.
    if (indicesPerPolygon > 0) {
        indexBuffer = createBuffer(GL_ELEMENT_ARRAY_BUFFER, streamBytes(polygonCount, indicesPerPolygon),
                                   mesh.indexData());
    }
    normalBuffer = createBuffer(GL_ARRAY_BUFFER, streamBytes(vertexCount, normalComponents), mesh.normalData());
    texCoordBuffer =
        createBuffer(GL_ARRAY_BUFFER, streamBytes(vertexCount, texCoordComponents), mesh.texCoordData());
}

VBO::~VBO() {
    for (GLuint buffer : {vertexBuffer, texCoordBuffer, normalBuffer, indexBuffer}) {
        if (buffer != 0) glDeleteBuffers(1, &buffer);
    }
}

void VBO::map(GLenum access) {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // The mapping belongs to the buffer object and outlives the unbinding below. glMapBuffer
    // returns null on failure, so vertices can be null after this call.
    vertices = static_cast<float*>(glMapBuffer(GL_ARRAY_BUFFER, access));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void VBO::unmap() {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glUnmapBuffer(GL_ARRAY_BUFFER);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The mapped address is invalid once the buffer is unmapped.
    vertices = nullptr;
}

// The mode has to suit the corners per polygon, such as GL_QUADS for 4 or GL_TRIANGLES for 3.
void VBO::draw(GLenum mode) const {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    // Each pointer call records the buffer bound at that moment, which is why every stream is
    // bound just before its own call. Stride 0 means tightly packed.
    glVertexPointer(positionComponents, GL_FLOAT, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, normalBuffer);
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, texCoordBuffer);
    glClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(texCoordComponents, GL_FLOAT, 0, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    // Only the draw call is skipped under raster discard; the state is still set up and restored.
    if (!RasterDiscard::isOn()) glDrawElements(mode, indicesPerPolygon * polygonCount, GL_UNSIGNED_INT, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
