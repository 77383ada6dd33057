// EngineMatrix: assimp's row-major transforms as the object file's 16 floats
// (OpenGL's column-major order, translation in elements 12 to 14).
#pragma once

#include <assimp/types.h>

#include <array>

class EngineMatrix {
public:
    static std::array<float, 16> from(const aiMatrix4x4& m);
    // The same placement without scale or shear: rotation and translation.
    static aiMatrix4x4 rigid(const aiMatrix4x4& m);
    static aiMatrix3x3 rotation(const aiMatrix4x4& m);
    static aiVector3D translation(const aiMatrix4x4& m) { return {m.a4, m.b4, m.c4}; }
};
