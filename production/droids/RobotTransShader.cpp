/*
 * Makes the program current before handing it texture and offset; does nothing without a program.
 */
#include "RobotTransShader.h"

#include "resources/Shader.h"

void RobotTransShader::begin(const Material* material) {
    if (!shader) return;
    shader->use();
    setMaterialTexture(material);
    shader->setUniform2f("translate", offsetU, offsetV);
}
