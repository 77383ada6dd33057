// CameraPathConverter: one camera of a model, moving through the model's
// first animation, as a camera path ("VKNANI1"): keys at even steps over the
// animation, each the camera's place and its pitch and heading. The path is
// read linearly, so key k stands at the fraction k / (keys - 1) of the
// animation. A camera path has no roll: a rolling camera loses it.
#pragma once

#include "AnimationSampler.h"
#include "ImportSettings.h"

#include "scene/Animation.h"

#include <assimp/scene.h>

#include <string>

class CameraPathConverter {
public:
    // Keys per second of animation; a still camera gets two equal keys.
    static constexpr double keysPerSecond = 25;

    CameraPathConverter(const aiScene& scene, const ImportSettings& settings) : scene(scene), settings(settings) {}

    // False with getError() when the scene has no camera of that name.
    bool convert(const std::string& cameraName, Animation& path);
    const std::string& getError() const { return error; }

    // Pitch and heading (degrees) of the view camera looking along direction.
    static void anglesOf(const aiVector3D& direction, float& pitch, float& heading);

private:
    const aiCamera* find(const std::string& name) const;

    const aiScene& scene;
    const ImportSettings& settings;
    std::string error;
};
