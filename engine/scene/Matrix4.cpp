/*
 * Implements the matrix arithmetic behind the camera and light transforms. Elements are addressed
 * as column * 4 + row throughout, and results are returned as new matrices, except that
 * setTranslation() edits in place. The three axis rotations share one helper, and rigidInverse()
 * relies on rotate() ignoring the translation.
 */
#include "scene/Matrix4.h"

#include <cmath>
#include <numbers>
#include <sstream>

Matrix4::Matrix4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

Matrix4::Matrix4(const float values[16]) {
    for (int i = 0; i < 16; ++i) m[i] = values[i];
}

namespace {

// The rotation in the plane of axes a and b that turns a towards b.
Matrix4 planeRotation(double radians, int a, int b) {
    const float c = static_cast<float>(std::cos(radians));
    const float s = static_cast<float>(std::sin(radians));
    Matrix4 r;
    r[a * 4 + a] = c;
    r[a * 4 + b] = s;
    r[b * 4 + a] = -s;
    r[b * 4 + b] = c;
    return r;
}

}  // namespace

Matrix4 Matrix4::rotationX(double radians) { return planeRotation(radians, 1, 2); }

// The order (2, 0) matters: a positive turn about y takes z towards x, and (0, 2) would reverse
// it.
Matrix4 Matrix4::rotationY(double radians) { return planeRotation(radians, 2, 0); }

Matrix4 Matrix4::rotationZ(double radians) { return planeRotation(radians, 0, 1); }

double Matrix4::radiansSingle(float degrees) {
    // The product is formed in float and widened only on return, so the rounding stays in the
    // result.
    return degrees * (std::numbers::pi_v<float> / 180.0f);
}

double Matrix4::radiansDouble(double degrees) {
    return degrees * (std::numbers::pi / 180.0);
}

Matrix4 Matrix4::operator*(const Matrix4& other) const {
    Matrix4 result;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * other.m[col * 4 + k];
            result.m[col * 4 + row] = sum;
        }
    }
    return result;
}

bool Matrix4::operator==(const Matrix4& other) const {
    // Exact comparison without tolerance; a matrix holding NaN is not even equal to itself.
    for (int i = 0; i < 16; ++i) {
        if (m[i] != other.m[i]) return false;
    }
    return true;
}

void Matrix4::setTranslation(const Vec3& t) {
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
}

Matrix4 Matrix4::rigidInverse() const {
    Matrix4 result;
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) result.m[col * 4 + row] = m[row * 4 + col];
    }
    // result already holds the transposed rotation here. For a 90 degree turn about z with
    // translation (1, 2, 0), t is (2, -1, 0) and the inverse translation (-2, 1, 0). A scaled
    // matrix would not be inverted, since transposing keeps the scale.
    const Vec3 t = result.rotate(translation());
    result.setTranslation({-t.x, -t.y, -t.z});
    return result;
}

Vec3 Matrix4::rotate(const Vec3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

std::string Matrix4::dump() const {
    std::ostringstream out;
    out << "Matrix {\n";
    for (int row = 0; row < 4; ++row) {
        out << "  [" << m[row] << ", " << m[4 + row] << ", " << m[8 + row] << ", " << m[12 + row] << "]\n";
    }
    out << "}\n\n";
    return out.str();
}
