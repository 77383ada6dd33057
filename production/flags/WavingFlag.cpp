#include "WavingFlag.h"

#include "render/VBO.h"

#include <GL/glew.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr float poleInset = 0.1f;     // the pole stands this far inside the right edge
constexpr float poleWidth = 0.03f;
constexpr float poleTop = 0.15f;
constexpr float poleFoot = -10.0f;
constexpr float knobRadius = 0.04f;
constexpr int knobSegments = 16;
constexpr float ropeNudge = 0.01f;

void vertexScaled(float x, float y) { glVertex3f(x * FlagGrid::scaleX, y * FlagGrid::scaleY, -1.0f); }

}  // namespace

WavingFlag::WavingFlag(float width, float height, int columns, int rows) : grid(width, height, columns, rows) {
    grid.fill(mesh, FlagGrid::Picture::UpperLeft960x540);
    shape.assign(mesh.vertexData(), mesh.vertexData() + 3 * static_cast<size_t>(mesh.getVertexCount()));
    buffer = std::make_unique<VBO>(mesh);
}

WavingFlag::~WavingFlag() = default;

// The shape is computed into a processor-side copy and written through a
// write-only mapping; the normals and the ropes read that copy instead of
// mapping the buffer a second time for reading.
void WavingFlag::update(float wave) {
    waves.displace(grid, wave, mesh.vertexData(), shape.data());
    buffer->map(GL_WRITE_ONLY);
    if (float* mapped = buffer->mappedVertices()) std::memcpy(mapped, shape.data(), shape.size() * sizeof(float));
    buffer->unmap();
    mesh.computeFaceNormals(shape.data());
}

void WavingFlag::draw(float wave) {
    update(wave);
    buffer->draw(GL_QUADS);
    glDisable(GL_CULL_FACE);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    drawPole();
    drawKnob();
    drawRopes();
    glEnable(GL_CULL_FACE);
    glLineWidth(1.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void WavingFlag::drawPole() const {
    const float p = grid.getWidth() / 2.0f - poleInset;
    glBegin(GL_QUADS);
    vertexScaled(p, poleTop);
    vertexScaled(p + poleWidth, poleTop);
    vertexScaled(p + poleWidth, poleFoot);
    vertexScaled(p, poleFoot);
    glEnd();
}

void WavingFlag::drawKnob() const {
    constexpr double degrees = std::numbers::pi / 180.0;
    const float c = grid.getWidth() / 2.0f - poleInset + 0.015f;
    glBegin(GL_TRIANGLES);
    for (int s = 0; s < knobSegments; ++s) {
        const double a = s * 22.5 * degrees;
        const double b = (s + 1) * 22.5 * degrees;
        vertexScaled(c + knobRadius * static_cast<float>(std::sin(a)),
                     poleTop + knobRadius * static_cast<float>(std::cos(a)));
        vertexScaled(c + knobRadius * static_cast<float>(std::sin(b)),
                     poleTop + knobRadius * static_cast<float>(std::cos(b)));
        vertexScaled(c, poleTop);
    }
    glEnd();
}

// One rope from the top corner at the pole to just under the knob, one from
// the bottom row next to the pole down the pole.
void WavingFlag::drawRopes() const {
    const float c = grid.getWidth() / 2.0f - poleInset + 0.015f;
    const float* top = &shape[3 * static_cast<size_t>(mesh.getVertexCount() - 1)];
    const float* bottom = &shape[3 * static_cast<size_t>(grid.getColumns() - 2)];
    glLineWidth(3.0f);
    glBegin(GL_LINES);
    glVertex3f(top[0], top[1] - ropeNudge, top[2]);
    vertexScaled(c, 0.11f);
    glVertex3f(bottom[0] + ropeNudge, bottom[1], bottom[2]);
    vertexScaled(c, -2.0f);
    glEnd();
}
