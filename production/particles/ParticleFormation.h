// ParticleFormation: a carpet of 128 x 128 point sprites laid over the floor
// of a 3D scene, under the droid formations. Each sprite shows the sprite
// texture tinted by its place in the "bender_overlay" picture, which turns
// slowly through the texture matrix. The carpet is built once.
#pragma once

#include "ParticleBuffer.h"

#include "core/Effect.h"
#include "scene/Vec3.h"

#include <cstdint>
#include <memory>

class Scene;
class Shader;
class Texture;

class ParticleFormation : public Effect {
public:
    static constexpr int gridSize = 128;
    static constexpr float carpetHeight = 0.15f;
    // The carpet covers the floor's bounds shrunk by this factor.
    static constexpr float carpetShrink = 1.5f;
    static constexpr float spriteSize = 40.0f;

    void draw(int32_t time, int32_t delta) override;
    void init() override;
    void reset() override;
    std::unique_ptr<Effect> clone() const override;

    // Positions and texture coordinates of a created carpet over the box lo..hi.
    static void layCarpet(ParticleBuffer& carpet, const Vec3& lo, const Vec3& hi);

private:
    bool buildCarpet();

    ParticleBuffer particles;
    Texture* sprite = nullptr;
    Shader* shader = nullptr;
    Scene* scene = nullptr;
    float angle = 0.0f;
    bool built = false;
};
