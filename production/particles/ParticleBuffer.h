// ParticleBuffer: the per-particle start data of one particle system (start
// position, and with attributes a colour, a velocity and a start time; texture
// coordinates on request), uploaded once into buffer objects and drawn as
// point sprites in one GL_POINTS call. All motion happens in the vertex
// shader, from the "Time" uniform and the "Velocity" and "StartTime"
// attributes.
//
// Filling the arrays needs no GL; upload() and the draws do.
#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <vector>

class Shader;
class Texture;

class ParticleBuffer {
public:
    // Largest count whose biggest array (3 floats per particle) a buffer
    // object and one draw call can address.
    static constexpr int64_t maxParticles = INT32_MAX / 12;

    ParticleBuffer() = default;
    ~ParticleBuffer();
    ParticleBuffer(const ParticleBuffer&) = delete;
    ParticleBuffer& operator=(const ParticleBuffer&) = delete;

    // Zeroed positions (and colours and velocities with attributes; start
    // times then exist unfilled); point size 100. An empty or oversized grid
    // is refused with a message and leaves no particles.
    bool create(int columns, int rows, bool withAttributes);
    int count() const { return columns * rows; }
    int getColumns() const { return columns; }
    int getRows() const { return rows; }

    float* positions() { return positionData.data(); }
    float* colours() { return colourData.empty() ? nullptr : colourData.data(); }
    float* velocities() { return velocityData.empty() ? nullptr : velocityData.data(); }
    float* startTimes() { return startTimeData.empty() ? nullptr : startTimeData.data(); }
    // Created zeroed on the first call.
    float* texCoords();

    float getPointSize() const { return pointSize; }
    void setPointSize(float size) { pointSize = size; }
    // Uploads then print each buffer's name and size.
    void setDebug(bool flag) { debug = flag; }

    // Random start data from the runtime generator (needs attributes), then upload().
    void randomise();
    // The random start data alone, without GL.
    bool fillRandom();
    // One buffer object per array present; true when every one is valid.
    bool upload();

    // The arrays bound to the program's attributes, all particles as points.
    void drawArrays(const Shader& program);
    // Additive point sprites around drawArrays; the caller set the program up.
    void drawSprites(const Shader& program);
    // Uses the program, feeds it time, texture and point size, and draws.
    void drawTexturedSprites(const Shader& program, const Texture* texture, float time);

private:
    GLuint uploadArray(const char* label, const std::vector<float>& data);
    void bindAttribute(GLint location, GLuint buffer, int components) const;
    void bindArrays(GLint velocityLocation, GLint startLocation) const;
    void unbindArrays(GLint velocityLocation, GLint startLocation) const;
    void deleteBuffers();
    // drawArrays as point sprites sized by the program, the sprite state
    // switched on around it and off again.
    void drawPointSprites(const Shader& program);

    std::vector<float> positionData;
    std::vector<float> colourData;
    std::vector<float> velocityData;
    std::vector<float> texCoordData;
    std::vector<float> startTimeData;
    int columns = 0;
    int rows = 0;
    float pointSize = 100.0f;
    GLuint positionBuffer = 0;
    GLuint colourBuffer = 0;
    GLuint velocityBuffer = 0;
    GLuint startTimeBuffer = 0;
    GLuint texCoordBuffer = 0;
    GLint velocityLocation = -1;
    GLint startTimeLocation = -1;
    bool debug = false;
};
