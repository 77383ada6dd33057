/*
 * Fills the grid into a mesh once, at construction; draw() then only replays the buffer made from
 * it.
 */
#include "FlagMesh.h"

#include "render/PolygonMesh.h"
#include "render/VBO.h"

FlagMesh::FlagMesh(float width, float height, int columns, int rows) : grid(width, height, columns, rows) {
    PolygonMesh mesh;
    grid.fill(mesh, FlagGrid::Picture::Whole);
    buffer = std::make_unique<VBO>(mesh);
}

FlagMesh::~FlagMesh() = default;

void FlagMesh::draw() const { buffer->draw(GL_QUADS); }
