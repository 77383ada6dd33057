/*
 * Draws a grid-sized set of randomly placed particles as textured sprites. init fetches the
 * shaders and the texture and fills the particle buffer once; draw then only hands the shader a
 * running time, which this effect adds up itself from the frame deltas.
 */
#include "ParticleSystemEffect.h"

#include "core/VKNDemosys.h"
#include "resources/DataShaderPool.h"
#include "resources/DataTexturePool.h"
#include "script/ParameterGroup.h"

#include <GL/glew.h>

#include <string>

namespace {

// The shader's "Time" advances this much per millisecond of demo time.
constexpr float timePerMs = 0.01f;

}  // namespace

std::unique_ptr<Effect> ParticleSystemEffect::clone() const { return std::make_unique<ParticleSystemEffect>(); }

void ParticleSystemEffect::reset() { time = 0.0f; }

void ParticleSystemEffect::init() {
    reset();
    const std::string particleName = parameterGroup->get("particleshader");
    particleShader = VKNDemosys::shaderPool->getShader(particleName);
    checkResource(particleShader, "shader", particleName, Missing::Unused);
    const std::string spriteName = parameterGroup->get("particlespriteshader");
    spriteShader = VKNDemosys::shaderPool->getShader(spriteName);
    checkResource(spriteShader, "shader", spriteName);
    const std::string textureName = parameterGroup->get("texture");
    texture = VKNDemosys::texturePool->getTexture(textureName);
    checkResource(texture, "texture", textureName);
    // Positions are filled in only if the buffer could be created.
    if (particles.create(gridSize, gridSize, true)) particles.randomise();
}

// The translation is not undone: effects later in the frame see it.
void ParticleSystemEffect::draw(int32_t, int32_t delta) {
    // Without the shader or texture the clock stands still as well.
    if (!spriteShader || !texture) return;
    glDisable(GL_DEPTH_TEST);
    glTranslatef(0.0f, 0.0f, -10.0f);
    particles.drawTexturedSprites(*spriteShader, texture, time);
    // Advanced after drawing, so the first frame shows time 0. A frame of 20 ms adds 0.2.
    time += static_cast<float>(delta) * timePerMs;
}
