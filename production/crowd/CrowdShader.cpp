/*
 * Binds the crowd's program with its sprite, its intensity map and the map's size in texels.
 */
#include "CrowdShader.h"

#include "resources/Shader.h"
#include "resources/Texture.h"

CrowdShader::CrowdShader(Shader* program, int columns, int rows, Texture* spriteTexture, Texture* intensityMap)
    : ShaderInstance(program), columns(columns), rows(rows), spriteTexture(spriteTexture), intensityMap(intensityMap) {}

void CrowdShader::begin(const Material*) {
    // Nearest filtering keeps neighbouring texels from blending, so one spectator's brightness
    // does not bleed into the next. It is set even when there is no program.
    if (intensityMap) intensityMap->setFilter(GL_NEAREST);
    if (spriteTexture) spriteTexture->setFilter(GL_NEAREST);
    if (!shader) return;
    shader->use();
    shader->setTexture0("robot", spriteTexture);
    shader->setTexture1("intensitymap", intensityMap);
    shader->setUniform2f("step", static_cast<float>(columns), static_cast<float>(rows));
}
