/*
 * Makes the program current before setting its texture; without a program, begin does nothing.
 */
#include "render/ShaderTexture.h"

#include "resources/Shader.h"

void ShaderTexture::begin(const Material* material) {
    if (!shader) return;
    shader->use();
    setMaterialTexture(material);
}
