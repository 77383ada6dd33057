// RobotTransShader: a textured program whose texture coordinates are moved
// by an offset, for screens that scroll or step through stacked frames (the
// balloon's LED screen) and wheels whose treads run. The offset lives in the
// instance, so every node sharing it moves together.
#pragma once

#include "render/ShaderInstance.h"

class RobotTransShader : public ShaderInstance {
public:
    explicit RobotTransShader(Shader* program) : ShaderInstance(program) {}

    // The material's texture, if any, on the sampler "texture" (unit 0);
    // two-float "translate" = (offsetU, offsetV).
    void begin(const Material* material) override;

    float getOffsetU() const { return offsetU; }
    float getOffsetV() const { return offsetV; }
    void setOffsetU(float value) { offsetU = value; }
    void setOffsetV(float value) { offsetV = value; }

private:
    float offsetU = 0.0f;
    float offsetV = 0.0f;
};
