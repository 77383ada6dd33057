// GlowEffect: makes what other effects rendered into an off-screen target
// glow. The source target is blurred horizontally, then vertically, with the
// weights of a kernel texture, and laid over the current target by the
// "screen" program at half strength. The source is cleared afterwards, so
// every frame's glow sources start empty.
#pragma once

#include "core/Effect.h"

#include <cstdint>
#include <memory>

class FrameBufferObject;
class Shader;
class Texture;

class GlowEffect : public Effect {
public:
    // Every blur tap's kernel weight is read this many texels out at most.
    static constexpr float blurRadius = 4.0f;
    static constexpr float opacity = 0.5f;

    void draw(int32_t time, int32_t delta) override;
    void init() override;
    void reset() override;
    std::unique_ptr<Effect> clone() const override;

private:
    bool complete() const;
    void beginState() const;
    void blurPass(const Shader& shader, FrameBufferObject& from, FrameBufferObject& into, float size) const;
    void composite() const;
    void clearSource() const;
    void endState() const;

    Shader* blurXShader = nullptr;
    Shader* blurYShader = nullptr;
    Shader* screenShader = nullptr;
    FrameBufferObject* sourceFbo = nullptr;
    FrameBufferObject* blurXFbo = nullptr;
    FrameBufferObject* blurYFbo = nullptr;
    Texture* blurKernel = nullptr;
};
