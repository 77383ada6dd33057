// ShaderTexture: a program that samples the drawn material's texture through
// the sampler "texture" on unit 0. The material's colours are not applied.
#pragma once

#include "render/ShaderInstance.h"

class ShaderTexture : public ShaderInstance {
public:
    ShaderTexture() = default;
    explicit ShaderTexture(Shader* shader) : ShaderInstance(shader) {}

    void begin(const Material* material) override;
};
