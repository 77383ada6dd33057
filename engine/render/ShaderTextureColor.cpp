/*
 * Runs the colour set-up of the base class, then adds the material's texture.
 */
#include "render/ShaderTextureColor.h"

void ShaderTextureColor::begin(const Material* material) {
    ShaderColor::begin(material);
    setMaterialTexture(material);
}
