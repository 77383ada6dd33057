// ShaderTextureColor: a ShaderColor that also samples the drawn material's
// texture through the sampler "texture" on unit 0.
#pragma once

#include "render/ShaderColor.h"

class ShaderTextureColor : public ShaderColor {
public:
    ShaderTextureColor() = default;
    explicit ShaderTextureColor(Shader* shader) : ShaderColor(shader) {}

    void begin(const Material* material) override;
};
