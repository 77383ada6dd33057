/*
 * Uploads interleaved vertices and optional triangle indices to GL buffers, then draws them
 * through the fixed-function client arrays. createVertexBuffer stores the component counts and
 * stride that the drawing calls read later, so it has to run first. createIndexBuffer sets
 * triangleCount, and a non-zero count is what switches drawing from plain vertex order to indices.
 * drawArrays relies on the pointers and bindings that enableArrays leaves in place until
 * disableArrays.
 */
#include "render/MeshBuffer.h"

#include "core/RasterDiscard.h"

#include <algorithm>
#include <cstdint>

namespace {

// With a buffer bound, GL reads the pointer argument as a byte offset into it; intptr_t widens the
// int to pointer size first.
const void* byteOffset(int offset) { return reinterpret_cast<const void*>(static_cast<intptr_t>(offset)); }

}  // namespace

// A name of 0 means the buffer was never created. The GL context must still be current here.
MeshBuffer::~MeshBuffer() {
    if (vertexBuffer != 0) glDeleteBuffers(1, &vertexBuffer);
    if (indexBuffer != 0) glDeleteBuffers(1, &indexBuffer);
}

void MeshBuffer::createVertexBuffer(int count, int positions, int normals, int texCoords, const float* data) {
    vertexCount = count;
    vertexComponents = positions;
    normalComponents = normals;
    texCoordComponents = texCoords;
    // Bytes from one vertex to the next, at 4 per float: 3 + 3 + 2 components give 32.
    stride = (positions + normals + texCoords) * 4;
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(static_cast<size_t>(count) * static_cast<size_t>(stride)),
                 data, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Reads the caller's array, not the buffer, and needs the counts and stride set above.
    measureExtent(data);
}

void MeshBuffer::measureExtent(const float* data) {
    // Min above max marks an empty box, which stays when the next check returns early.
    extentMin = {1.0f, 1.0f, 1.0f};
    extentMax = {-1.0f, -1.0f, -1.0f};
    if (vertexComponents <= 0 || vertexCount <= 0 || !data) return;
    const size_t floats = static_cast<size_t>(stride / 4);
    for (size_t i = 0; i < static_cast<size_t>(vertexCount); ++i) {
        const float* position = data + i * floats;
        for (size_t axis = 0; axis < 3; ++axis) {
            // A component the vertices lack counts as 0.
            const float value = axis < static_cast<size_t>(vertexComponents) ? position[axis] : 0.0f;
            // The first vertex replaces the inverted start values; otherwise a mesh lying wholly
            // at x = 5 would get a minimum of 1.
            extentMin[axis] = i == 0 ? value : std::min(extentMin[axis], value);
            extentMax[axis] = i == 0 ? value : std::max(extentMax[axis], value);
        }
    }
}

void MeshBuffer::createIndexBuffer(int count, const unsigned int* data) {
    triangleCount = count;
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    // 12 bytes per triangle: three 4-byte indices.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(static_cast<size_t>(count) * 12), data,
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void MeshBuffer::enableArrays() const {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glVertexPointer(vertexComponents, GL_FLOAT, stride, byteOffset(0));
    glEnableClientState(GL_VERTEX_ARRAY);
    // Normals start after the position, and texture coordinates after whichever parts are present:
    // with 3 + 3 components, at bytes 12 and 24.
    int offset = vertexComponents * 4;
    if (normalComponents > 0) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, byteOffset(offset));
        offset += normalComponents * 4;
    }
    if (texCoordComponents > 0) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glClientActiveTexture(GL_TEXTURE0);
        glTexCoordPointer(texCoordComponents, GL_FLOAT, stride, byteOffset(offset));
    }
    if (triangleCount > 0) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
}

void MeshBuffer::disableArrays() const {
    glDisableClientState(GL_VERTEX_ARRAY);
    if (normalComponents > 0) glDisableClientState(GL_NORMAL_ARRAY);
    if (texCoordComponents > 0) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (triangleCount > 0) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void MeshBuffer::drawArrays() const {
    if (RasterDiscard::isOn()) return;
    if (triangleCount == 0) {
        glDrawArrays(GL_TRIANGLES, 0, vertexCount);
    } else {
        // The null pointer is offset 0 in the index buffer bound by enableArrays.
        glDrawElements(GL_TRIANGLES, triangleCount * 3, GL_UNSIGNED_INT, nullptr);
    }
}

void MeshBuffer::draw() const {
    enableArrays();
    drawArrays();
    disableArrays();
}

void MeshBuffer::drawLines() const {
    enableArrays();
    if (triangleCount == 0) {
        glDrawArrays(GL_LINES, 0, vertexCount);
    } else {
        glDrawElements(GL_LINES, triangleCount * 3, GL_UNSIGNED_INT, nullptr);
    }
    disableArrays();
}
