// ScaleVolumMeterShader: one bar of the stadium's volume meters. The program
// stretches the bar's mesh vertically by "scale"; VolumMetersEffect sets the
// scale from the music every frame, and it stays until the next change.
#pragma once

#include "render/ShaderInstance.h"

class ScaleVolumMeterShader : public ShaderInstance {
public:
    explicit ScaleVolumMeterShader(Shader* program) : ShaderInstance(program) {}

    // Float "scale"; the material is not read.
    void begin(const Material* material) override;

    float getScale() const { return scale; }
    void setScale(float value) { scale = value; }

private:
    float scale = 1.0f;
};
