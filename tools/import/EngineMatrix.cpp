/*
 * Converts assimp transforms by direct element copies or by splitting them with Decompose and
 * rebuilding from rotation and position alone; rotation() goes through rigid(), so scale never
 * reaches it.
 */
#include "EngineMatrix.h"

std::array<float, 16> EngineMatrix::from(const aiMatrix4x4& m) {
    return {m.a1, m.b1, m.c1, m.d1, m.a2, m.b2, m.c2, m.d2, m.a3, m.b3, m.c3, m.d3, m.a4, m.b4, m.c4, m.d4};
}

aiMatrix4x4 EngineMatrix::rigid(const aiMatrix4x4& m) {
    aiVector3D scale;
    aiQuaternion turn;
    aiVector3D position;
    m.Decompose(scale, turn, position);
    return aiMatrix4x4(aiVector3D(1, 1, 1), turn.Normalize(), position);
}

aiMatrix3x3 EngineMatrix::rotation(const aiMatrix4x4& m) {
    return aiMatrix3x3(rigid(m));
}
