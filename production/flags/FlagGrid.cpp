/*
 * Computes each point's rest position and texture coordinates from its row and column, then joins
 * neighbouring points into quads. index() ties the two passes together: both must number the
 * points alike.
 */
#include "FlagGrid.h"

#include "render/PolygonMesh.h"

FlagGrid::FlagGrid(float width, float height, int columns, int rows)
    : width(width), height(height), columns(columns), rows(rows) {}

Vec3 FlagGrid::restPosition(int row, int column) const {
    // Divides by the number of points, not of cells, so the last column stops one cell short: with
    // width 1 and 64 columns x runs from -3 to 2.906. The texture coordinates use the same
    // divisors and stay in step.
    return {scaleX * (-width / 2.0f + static_cast<float>(column) * width / static_cast<float>(columns)),
            scaleY * (-height / 2.0f + static_cast<float>(row) * height / static_cast<float>(rows)), -1.0f};
}

void FlagGrid::fill(PolygonMesh& mesh, Picture picture) const {
    mesh.allocate(columns * rows, (columns - 1) * (rows - 1), 4);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            const int v = index(i, j);
            const Vec3 p = restPosition(i, j);
            float* position = mesh.vertex(v);
            position[0] = p.x;
            position[1] = p.y;
            position[2] = p.z;
            float* uv = mesh.texCoord(v);
            const float u = static_cast<float>(j) / static_cast<float>(columns);
            const float w = static_cast<float>(i) / static_cast<float>(rows);
            if (picture == Picture::UpperLeft960x540) {
                // 960 / 1024 = 0.9375 across and 540 / 1024 = 0.5273 up, starting at 1 - 0.5273 so
                // that the top row nears 1.
                uv[0] = u * 0.9375f;
                uv[1] = 0.4727f + w * 0.5273f;
            } else {
                uv[0] = u;
                uv[1] = w;
            }
        }
    }
    int p = 0;
    for (int i = 0; i + 1 < rows; ++i) {
        for (int j = 0; j + 1 < columns; ++j) {
            const int v = index(i, j);
            // Counter-clockwise seen from +z; with 64 columns the first quad is 0, 1, 65, 64.
            mesh.setQuad(p++, v, v + 1, v + 1 + columns, v + columns);
        }
    }
}
