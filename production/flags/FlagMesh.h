// FlagMesh: a flag cloth that never moves on the processor: the flat grid in
// a vertex buffer, waved on the graphics card by the "flag" program from its
// wave-time uniform "tel". The arena plants one on each flag pole.
#pragma once

#include "FlagGrid.h"

#include <memory>

class VBO;

class FlagMesh {
public:
    // Builds the grid and its vertex buffer (needs a GL context).
    FlagMesh(float width, float height, int columns, int rows);
    ~FlagMesh();

    FlagMesh(const FlagMesh&) = delete;
    FlagMesh& operator=(const FlagMesh&) = delete;

    // The grid at rest as GL_QUADS; the current program does the waving.
    void draw() const;

private:
    FlagGrid grid;
    std::unique_ptr<VBO> buffer;
};
