// ViewerShader: the shader instance the viewer gives every node: the
// material's colours and texture through the program "viewer_lit".
#pragma once

#include "render/ShaderInstance.h"

class ViewerShader : public ShaderInstance {
public:
    explicit ViewerShader(Shader* shader) : ShaderInstance(shader) {}

    void setLightCount(int count) { lights = count; }
    void begin(const Material* material) override;

private:
    int lights = 0;
};
