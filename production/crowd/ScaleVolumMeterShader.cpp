/*
 * Passes the bar's stored scale to its program before the bar is drawn.
 */
#include "ScaleVolumMeterShader.h"

#include "resources/Shader.h"

void ScaleVolumMeterShader::begin(const Material*) {
    if (!shader) return;
    shader->use();
    shader->setUniform1f("scale", scale);
}
