// SkyboxEffect: a textured cube around the viewer, the dusk sky behind the
// 3D scenes. It is drawn by the effects that own it (the arena, the flags,
// the balloon), which call draw(0, 0) inside their own view; at any other
// time it draws nothing, so scheduling it on the timeline shows nothing.
// The cube ignores and keeps the depth buffer, so whatever follows draws over it.
#pragma once

#include "core/Effect.h"

#include <array>
#include <cstdint>
#include <memory>

class Shader;
class Texture;

class SkyboxEffect : public Effect {
public:
    void draw(int32_t time, int32_t delta) override;
    void init() override;
    std::unique_ptr<Effect> clone() const override;

private:
    enum FaceIndex { North, South, East, West, Top, Bottom, FaceCount };

    void findTextures();
    void beginState() const;
    void drawFaces() const;
    void drawFace(FaceIndex face) const;
    void endState() const;

    std::array<Texture*, FaceCount> faces{};
    float size = 0.0f;
    std::array<float, 3> position{};
    Shader* shader = nullptr;
    // False when a face other than the bottom is missing.
    bool complete = false;
};
