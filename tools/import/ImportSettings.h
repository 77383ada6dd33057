// ImportSettings: how a model is placed into the engine's world and how its
// pictures are named.
#pragma once

#include <assimp/types.h>

#include <string>

struct ImportSettings {
    float scale = 1;
    // The model's up axis is z (as 3ds Max and many CAD tools write): turn it to the engine's y.
    bool zUp = false;
    // Pictures embedded in the model are written as pictureStem + "_" + name + ".png".
    std::string pictureStem = "model";

    // Scale, then the up-axis turn: the transform above the model's root.
    aiMatrix4x4 rootTransform() const;
};
