#include "ImportSettings.h"

#include <numbers>

aiMatrix4x4 ImportSettings::rootTransform() const {
    aiMatrix4x4 scaling;
    aiMatrix4x4::Scaling(aiVector3D(scale, scale, scale), scaling);
    aiMatrix4x4 up;
    // A quarter turn about x back: z becomes y, y becomes -z.
    if (zUp) aiMatrix4x4::RotationX(-std::numbers::pi_v<float> / 2, up);
    return up * scaling;
}
