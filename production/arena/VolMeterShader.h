// VolMeterShader: the face of a volume meter in one flat colour, which the
// arena effect pulses with the music's level.
#pragma once

#include "render/ShaderInstance.h"

#include <array>

class VolMeterShader : public ShaderInstance {
public:
    explicit VolMeterShader(Shader* program) : ShaderInstance(program) {}

    // Four-float "color"; the material is not read.
    void begin(const Material* material) override;

    const std::array<float, 4>& getColor() const { return color; }
    void setColor(float r, float g, float b, float a) { color = {r, g, b, a}; }

private:
    std::array<float, 4> color{1.0f, 1.0f, 1.0f, 1.0f};
};
