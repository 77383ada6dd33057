/*
 * Keeps the start data of particles in plain arrays, copies them into GL buffer objects and draws
 * them as points. create sizes the arrays, the caller or fillRandom fills them, and upload turns
 * each array that is not empty into a buffer. The draw methods bind those buffers to the
 * fixed-function arrays and the shader's attributes. An empty array or a buffer name of 0 means
 * that the data is absent, and the later steps test for that. Changes to the arrays reach the
 * drawing only through another upload.
 */
#include "ParticleBuffer.h"

#include "core/GLError.h"
#include "core/Log.h"
#include "core/RasterDiscard.h"
#include "core/Random.h"
#include "resources/Shader.h"
#include "resources/Texture.h"

namespace {

// The runtime generator as a fraction 0 ... 1.
float randomFraction() { return static_cast<float>(runtimeRand()) / 32767.0f; }

// Three draws go to z, then y, then x.
template <class Component>
void randomVector(float* v, Component component) {
    for (int axis = 2; axis >= 0; --axis) v[axis] = component(randomFraction());
}

// Asks about the buffer bound to GL_ARRAY_BUFFER, so the caller must bind it first. A new buffer
// whose storage could not be allocated reports size 0.
bool validateBuffer(GLint& size) {
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    checkGLError("VBO::validateBuffer");
    return size > 0;
}

// Point sizes shrink with the distance d to the eye: size / sqrt(1 + 0.01 d^2).
const GLfloat pointAttenuation[3] = {1.0f, 0.0f, 0.01f};

}  // namespace

ParticleBuffer::~ParticleBuffer() { deleteBuffers(); }

void ParticleBuffer::deleteBuffers() {
    // Names already 0 are skipped, so an object that never uploaded makes no GL call here, and a
    // second call does nothing.
    for (GLuint* buffer : {&positionBuffer, &colourBuffer, &velocityBuffer, &startTimeBuffer, &texCoordBuffer}) {
        if (*buffer != 0) glDeleteBuffers(1, buffer);
        *buffer = 0;
    }
}

bool ParticleBuffer::create(int newColumns, int newRows, bool withAttributes) {
    // The old buffers and arrays go before the new size is checked, so a refused grid leaves
    // count() at 0 and nothing to draw.
    deleteBuffers();
    positionData.clear();
    colourData.clear();
    velocityData.clear();
    texCoordData.clear();
    startTimeData.clear();
    columns = rows = 0;
    // Multiplied in 64 bits, because 65536 x 65536 would overflow an int; here it gives
    // 4294967296, which the limit refuses.
    const int64_t n = static_cast<int64_t>(newColumns) * newRows;
    if (newColumns <= 0 || newRows <= 0 || n > maxParticles) {
        Log() << "ParticleBuffer: " << newColumns << " x " << newRows << " particles do not fit a vertex buffer"
              << " (1 to " << maxParticles << "), none created";
        return false;
    }
    columns = newColumns;
    rows = newRows;
    const size_t count = static_cast<size_t>(n);
    positionData.assign(count * 3, 0.0f);
    if (withAttributes) {
        colourData.assign(count * 3, 0.0f);
        velocityData.assign(count * 3, 0.0f);
        startTimeData.assign(count, 0.0f);
    }
    pointSize = 100.0f;
    return true;
}

float* ParticleBuffer::texCoords() {
    // Without particles the array stays empty and the result is null. Call this before upload(),
    // or no texture coordinate buffer is made.
    if (texCoordData.empty()) texCoordData.assign(static_cast<size_t>(count()) * 2, 0.0f);
    return texCoordData.empty() ? nullptr : texCoordData.data();
}

// Column by column; each particle draws its position, colour (blue, green,
// red), velocity and start time in that order.
bool ParticleBuffer::fillRandom() {
    if (count() == 0 || colourData.empty()) {
        Log() << "ParticleBuffer: random start data needs particles with attributes";
        return false;
    }
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            // The rows of a column lie side by side: with 4 rows, column 2, row 1 is particle 9,
            // whose position starts at float 27.
            const size_t i = static_cast<size_t>(column) * rows + row;
            // Positions stay within 0.005 of the origin on each axis and velocities within 0.1 of
            // zero; a fraction of 0.75 gives a velocity of 0.05.
            randomVector(&positionData[i * 3], [](float r) { return r * 0.01f - 0.005f; });
            randomVector(&colourData[i * 3], [](float r) { return r; });
            randomVector(&velocityData[i * 3], [](float r) { return (r - 0.5f) / 5.0f; });
            startTimeData[i] = randomFraction() * 100.0f;
        }
    }
    return true;
}

void ParticleBuffer::randomise() {
    // A refused fill returns before upload(), so buffers from an earlier upload stay in place.
    if (!fillRandom()) return;
    if (debug) Log() << "Index = " << count();
    upload();
}

GLuint ParticleBuffer::uploadArray(const char* label, const std::vector<float>& data) {
    if (data.empty()) return 0;
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    if (debug) Log() << label << buffer;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STREAM_DRAW);
    GLint size = 0;
    const bool valid = validateBuffer(size);
    if (!valid) Log() << "ParticleBuffer: " << label << "buffer " << buffer << " is empty";
    if (debug) Log() << "Buffer size = " << size;
    // Unbound only after validateBuffer, which reads the size through this binding.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // A buffer that is not kept gives its name back.
    if (!valid) glDeleteBuffers(1, &buffer);
    return valid ? buffer : 0;
}

bool ParticleBuffer::upload() {
    deleteBuffers();
    positionBuffer = uploadArray("VertexBuffer: ", positionData);
    texCoordBuffer = uploadArray("TextureCoords: ", texCoordData);
    colourBuffer = uploadArray("ColorBuffer: ", colourData);
    velocityBuffer = uploadArray("VelocityBuffer: ", velocityData);
    startTimeBuffer = uploadArray("StartBuffer: ", startTimeData);
    // An absent array does not count as a failure. The colour array stands for velocities and
    // start times too, since create allocates the three together.
    return positionBuffer != 0 && (texCoordData.empty() || texCoordBuffer != 0) &&
           (colourData.empty() || (colourBuffer != 0 && velocityBuffer != 0 && startTimeBuffer != 0));
}

void ParticleBuffer::bindAttribute(GLint location, GLuint buffer, int components) const {
    // GL reports -1 for an attribute the program does not use; cast to unsigned it would be an
    // invalid index.
    if (location < 0 || buffer == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(static_cast<GLuint>(location));
    glVertexAttribPointer(static_cast<GLuint>(location), components, GL_FLOAT, GL_FALSE, 0, nullptr);
}

void ParticleBuffer::bindArrays(GLint velocity, GLint start) const {
    // Each pointer call records the buffer bound at that moment, so every bind must come right
    // before its pointer call. With a buffer bound, the null pointer means offset 0.
    glBindBuffer(GL_ARRAY_BUFFER, positionBuffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    if (texCoordBuffer) {
        glBindBuffer(GL_ARRAY_BUFFER, texCoordBuffer);
        glClientActiveTexture(GL_TEXTURE0);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
    }
    if (colourBuffer) {
        glBindBuffer(GL_ARRAY_BUFFER, colourBuffer);
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(3, GL_FLOAT, 0, nullptr);
    }
    bindAttribute(start, startTimeBuffer, 1);
    bindAttribute(velocity, velocityBuffer, 3);
}

// Repeats the conditions of bindArrays, so it needs the same locations and must run before the
// buffers change.
void ParticleBuffer::unbindArrays(GLint velocity, GLint start) const {
    glDisableClientState(GL_VERTEX_ARRAY);
    if (texCoordBuffer) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (colourBuffer) glDisableClientState(GL_COLOR_ARRAY);
    if (start >= 0 && startTimeBuffer) glDisableVertexAttribArray(static_cast<GLuint>(start));
    if (velocity >= 0 && velocityBuffer) glDisableVertexAttribArray(static_cast<GLuint>(velocity));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void ParticleBuffer::drawArrays(const Shader& program) {
    // With no buffer bound, the null vertex pointer would be read as a memory address, so nothing
    // is drawn before a successful upload.
    if (positionBuffer == 0) return;
    // Looked up on every draw, because each call may bring a different program.
    velocityLocation = velocityData.empty() ? -1 : glGetAttribLocation(program.getProgramId(), "Velocity");
    startTimeLocation = startTimeData.empty() ? -1 : glGetAttribLocation(program.getProgramId(), "StartTime");
    bindArrays(velocityLocation, startTimeLocation);
    // Raster discard skips only the draw call; the arrays are still bound and released.
    if (!RasterDiscard::isOn()) glDrawArrays(GL_POINTS, 0, count());
    unbindArrays(velocityLocation, startTimeLocation);
}

void ParticleBuffer::drawPointSprites(const Shader& program) {
    // Texture coordinates run from 0 to 1 across each sprite during rasterisation, so a fragment
    // shader can look up the whole picture on every point.
    glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
    glEnable(GL_POINT_SPRITE);
    // Lets the size written by the vertex shader decide, in place of the fixed glPointSize.
    glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
    drawArrays(program);
    glDisable(GL_VERTEX_PROGRAM_POINT_SIZE);
    glDisable(GL_POINT_SPRITE);
}

void ParticleBuffer::drawSprites(const Shader& program) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    drawPointSprites(program);
    glDisable(GL_BLEND);
}

void ParticleBuffer::drawTexturedSprites(const Shader& program, const Texture* texture, float time) {
    glEnable(GL_BLEND);
    // Sprites still test against the scene's depth but do not write their own, so they cannot hide
    // one another; as the blending only adds, their order does not matter.
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    // Uniforms belong to the program in use, so this comes before the values are set.
    program.use();
    program.setUniform1f("Time", time);
    program.setTexture0("particle", texture);
    program.setUniform1f("PointSize", pointSize);
    glPointParameterfv(GL_POINT_DISTANCE_ATTENUATION, pointAttenuation);
    drawPointSprites(program);
    program.unuse();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}
