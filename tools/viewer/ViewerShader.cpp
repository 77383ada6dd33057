/*
 * Passes the light count and whether the material has a texture to the program as floats, then
 * sets that texture.
 */
#include "ViewerShader.h"

#include "resources/Shader.h"
#include "scene/Material.h"

void ViewerShader::begin(const Material* material) {
    ShaderInstance::begin(material);
    if (!shader) return;
    const bool textured = material && material->getTexture();
    shader->setUniform1f("textured", textured ? 1.0f : 0.0f);
    shader->setUniform1f("lights", static_cast<float>(lights));
    setMaterialTexture(material);
}
