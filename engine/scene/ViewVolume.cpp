#include "scene/ViewVolume.h"

#include <GL/glew.h>

ViewVolume::ViewVolume(const Matrix4& projection, const Matrix4& modelView) : clip(projection * modelView) {}

ViewVolume ViewVolume::current() {
    float projection[16];
    float modelView[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    return ViewVolume(Matrix4(projection), Matrix4(modelView));
}

namespace {

// A corner counts as beyond a plane only this far past it, relative to w: the
// driver computes the same positions in single precision and must agree.
constexpr double margin = 1e-4;

}  // namespace

// Bit 2k set: the corner is beyond the plane -w <= axis k; bit 2k+1: beyond axis k <= w.
bool ViewVolume::excludes(const Matrix4& model, const std::array<float, 3>& lo, const std::array<float, 3>& hi) const {
    double m[16];
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += static_cast<double>(clip[k * 4 + row]) * model[col * 4 + k];
            m[col * 4 + row] = sum;
        }
    }
    unsigned beyondAll = 0x3f;
    for (int corner = 0; corner < 8 && beyondAll != 0; ++corner) {
        const double x = corner & 1 ? hi[0] : lo[0];
        const double y = corner & 2 ? hi[1] : lo[1];
        const double z = corner & 4 ? hi[2] : lo[2];
        double p[4];
        for (int row = 0; row < 4; ++row) p[row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
        const double reach = p[3] + margin * (p[3] < 0.0 ? -p[3] : p[3]);
        unsigned beyond = 0;
        for (int axis = 0; axis < 3; ++axis) {
            if (p[axis] < -reach) beyond |= 1u << (2 * axis);
            if (p[axis] > reach) beyond |= 1u << (2 * axis + 1);
        }
        beyondAll &= beyond;
    }
    return beyondAll != 0;
}
