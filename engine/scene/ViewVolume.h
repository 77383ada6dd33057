// ViewVolume: the clip volume of a projection times a model-view matrix, to
// skip meshes that cannot reach a pixel. A box is outside when its eight
// corners all lie beyond one of the six clip planes (-w <= x, y, z <= w):
// every point of the box is then beyond that plane too, and so is every
// triangle drawn inside it, which clipping would drop whole. Boxes that only
// look outside (beyond different planes) are kept: the test never drops a
// mesh that would have drawn.
#pragma once

#include "scene/Matrix4.h"

#include <array>

class ViewVolume {
public:
    // The volume of projection * modelView (column-major, as OpenGL keeps them).
    ViewVolume(const Matrix4& projection, const Matrix4& modelView);
    // The volume of OpenGL's current projection and model-view matrices.
    static ViewVolume current();

    // Whether the box lo..hi, placed by model (applied before the model-view
    // matrix), lies wholly beyond one clip plane.
    bool excludes(const Matrix4& model, const std::array<float, 3>& lo, const std::array<float, 3>& hi) const;

private:
    Matrix4 clip;
};
