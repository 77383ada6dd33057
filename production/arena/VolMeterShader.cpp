/*
 * Selects the meter's program and hands it the stored colour, or does nothing without a program.
 */
#include "VolMeterShader.h"

#include "resources/Shader.h"

void VolMeterShader::begin(const Material*) {
    if (!shader) return;
    shader->use();
    shader->setUniform4f("color", color[0], color[1], color[2], color[3]);
}
