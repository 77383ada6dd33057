// ParticleSystemEffect: a free cloud of 100 sparkles. The particles are made
// once at random (a tiny cube of start positions, random colours, velocities
// and start times) and uploaded; each frame one point-sprite draw lets the
// sprite program move them from "Time", which grows by 10 per second.
#pragma once

#include "ParticleBuffer.h"

#include "core/Effect.h"

#include <cstdint>
#include <memory>

class Shader;
class Texture;

class ParticleSystemEffect : public Effect {
public:
    static constexpr int gridSize = 10;

    void draw(int32_t time, int32_t delta) override;
    void init() override;
    void reset() override;
    std::unique_ptr<Effect> clone() const override;

private:
    ParticleBuffer particles;
    Shader* particleShader = nullptr;
    Shader* spriteShader = nullptr;
    Texture* texture = nullptr;
    float time = 0.0f;
};
