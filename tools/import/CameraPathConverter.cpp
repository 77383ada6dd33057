/*
 * Samples a named camera at even steps through the first animation and appends a position, pitch
 * and heading per step to the path. convert finds the camera, uses AnimationSampler for its node's
 * world transform, and gets the angles from anglesOf.
 */
#include "CameraPathConverter.h"

#include "EngineMatrix.h"
#include "KeyAngles.h"
#include "ObjectConverter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float degrees = 180.0f / std::numbers::pi_v<float>;

}  // namespace

const aiCamera* CameraPathConverter::find(const std::string& name) const {
    for (unsigned i = 0; i < scene.mNumCameras; ++i) {
        if (name == scene.mCameras[i]->mName.C_Str()) return scene.mCameras[i];
    }
    return nullptr;
}

// The view camera looks along (sin h cos p, -sin p, -cos h cos p).
void CameraPathConverter::anglesOf(const aiVector3D& direction, float& pitch, float& heading) {
    // A zero direction cannot be normalised and counts as straight ahead, giving pitch 0 and
    // heading 0. Direction (1, 0, 0) gives heading 90.
    const aiVector3D d = direction.SquareLength() > 0 ? aiVector3D(direction).Normalize() : aiVector3D(0, 0, -1);
    pitch = std::asin(std::clamp(-d.y, -1.0f, 1.0f)) * degrees;
    heading = std::atan2(d.x, -d.z) * degrees;
}

bool CameraPathConverter::convert(const std::string& cameraName, Animation& path) {
    const aiCamera* camera = find(cameraName);
    if (!camera) {
        error = "the model has no camera '" + cameraName + "'";
        for (unsigned i = 0; i < scene.mNumCameras; ++i) {
            error += (i ? ", '" : " (cameras: '") + std::string(scene.mCameras[i]->mName.C_Str()) + "'";
        }
        if (scene.mNumCameras) error += ")";
        return false;
    }
    const AnimationSampler sampler(scene.mNumAnimations ? scene.mAnimations[0] : nullptr);
    const aiNode* node = scene.mRootNode->FindNode(camera->mName);
    const double seconds = sampler.milliseconds(sampler.durationTicks()) / 1000.0;
    const bool moving = node && sampler.chainAnimated(*node) && seconds > 0;
    // The extra key closes the last interval: 2 seconds make 50 steps and 51 keys. At least two
    // keys keep count - 1 from being zero below.
    const int count = moving ? std::max(2, int(std::ceil(seconds * keysPerSecond)) + 1) : 2;
    const aiMatrix4x4 root = settings.rootTransform();
    const aiMatrix4x4 frame = ObjectConverter::cameraFrame(*camera);
    float previousHeading = 0;
    for (int k = 0; k < count; ++k) {
        const double ticks = sampler.durationTicks() * k / (count - 1);
        // Applied right to left: camera frame, node's world transform, then the import's root
        // transform. A camera without a node uses the identity.
        const aiMatrix4x4 world = root * (node ? sampler.world(*node, ticks) : aiMatrix4x4()) * frame;
        const aiMatrix3x3 turn = EngineMatrix::rotation(world);
        AnimationKey key;
        const aiVector3D p = EngineMatrix::translation(world);
        key.position = {p.x, p.y, p.z};
        anglesOf(turn * aiVector3D(0, 0, -1), key.firstAngle, key.secondAngle);
        // The path interpolates angles one by one: take the short way round.
        if (k > 0) key.secondAngle = KeyAngles::unwrap(key.secondAngle, previousHeading);
        // The unwrapped heading is kept, so each key is compared with the value actually stored
        // before it.
        previousHeading = key.secondAngle;
        path.addKey(key);
    }
    return true;
}
