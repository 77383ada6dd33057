// Matrix4: a 4x4 float matrix in OpenGL's column-major order, so data() can
// go straight to glMultMatrixf. Elements 12, 13 and 14 are the translation.
//
// Rotations take radians as a double: callers decide whether the angle was
// converted with the single- or the double-precision pi, which changes the
// last bits of the result.
#pragma once

#include "scene/Vec3.h"

#include <string>

class Matrix4 {
public:
    // Identity.
    Matrix4();
    explicit Matrix4(const float values[16]);

    static Matrix4 rotationX(double radians);
    static Matrix4 rotationY(double radians);
    static Matrix4 rotationZ(double radians);

    // Degrees to radians with the single-precision pi (3.1415927f).
    static double radiansSingle(float degrees);
    // Degrees to radians with the double-precision pi.
    static double radiansDouble(double degrees);

    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
    const float* data() const { return m; }
    float* data() { return m; }

    // this * other: other is applied first to column vectors.
    Matrix4 operator*(const Matrix4& other) const;
    bool operator==(const Matrix4& other) const;

    Vec3 translation() const { return {m[12], m[13], m[14]}; }
    void setTranslation(const Vec3& t);

    // The inverse of a rotation-plus-translation matrix: transposed rotation,
    // translation -R^T t, bottom row (0, 0, 0, 1).
    Matrix4 rigidInverse() const;
    // The upper 3x3 part times v.
    Vec3 rotate(const Vec3& v) const;

    // "Matrix {", the four rows as "  [a, b, c, d]", "}" and an empty line.
    std::string dump() const;

private:
    float m[16];
};
