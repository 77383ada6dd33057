/*
 * Applies the material and makes the program current before a draw, then releases the program,
 * skipping whichever pointer is null.
 */
#include "render/ShaderInstance.h"

#include "resources/Shader.h"
#include "scene/Material.h"

void ShaderInstance::begin(const Material* material) {
    if (material) material->apply();
    if (shader) shader->use();
}

void ShaderInstance::end() {
    if (shader) shader->unuse();
}

void ShaderInstance::setMaterialTexture(const Material* material) const {
    if (shader && material && material->getTexture()) shader->setTexture0("texture", material->getTexture());
}
