// ShaderColor: a program fed one colour through the vec4 uniform "color";
// the material is ignored. Effects animate the colour between draws.
#pragma once

#include "render/ShaderInstance.h"

#include <array>

class ShaderColor : public ShaderInstance {
public:
    // Colour (0, 0, 0, 0).
    ShaderColor() = default;
    // Colour (1, 1, 1, 1).
    explicit ShaderColor(Shader* shader) : ShaderInstance(shader), color{1.0f, 1.0f, 1.0f, 1.0f} {}

    void begin(const Material* material) override;

    void setColor(float r, float g, float b, float a) { color = {r, g, b, a}; }
    const std::array<float, 4>& getColor() const { return color; }

protected:
    std::array<float, 4> color{};
};
