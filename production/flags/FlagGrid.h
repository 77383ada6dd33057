// FlagGrid: the rest shape of a flag cloth, a flat grid of columns x rows
// points at z = -1, scaled to width x 6 by height x 8 units. Rows grow
// upwards and the pole stands at the right edge. Fills a PolygonMesh with
// the positions, one quad per cell (numbered row by row) and the texture
// coordinates of the cloth it serves. No OpenGL.
#pragma once

#include "scene/Vec3.h"

class PolygonMesh;

class FlagGrid {
public:
    // The processor-waved cloth shows a 960 x 540 picture in the upper left
    // of a 1024 x 1024 texture; the shader-waved one the whole texture.
    enum class Picture { UpperLeft960x540, Whole };

    static constexpr float scaleX = 6.0f;
    static constexpr float scaleY = 8.0f;

    FlagGrid(float width, float height, int columns, int rows);

    // Vertex index of row i, column j.
    int index(int row, int column) const { return row * columns + column; }
    Vec3 restPosition(int row, int column) const;
    void fill(PolygonMesh& mesh, Picture picture) const;

    float getWidth() const { return width; }
    float getHeight() const { return height; }
    int getColumns() const { return columns; }
    int getRows() const { return rows; }

private:
    float width;
    float height;
    int columns;
    int rows;
};
