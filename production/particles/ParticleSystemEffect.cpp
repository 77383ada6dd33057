#include "ParticleSystemEffect.h"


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
    particleShader = findShader("particleshader", Missing::Unused);
    spriteShader = findShader("particlespriteshader");
    texture = findTexture("texture");
    if (particles.create(gridSize, gridSize, true)) particles.randomise();
}

// The translation is not undone: effects later in the frame see it.
void ParticleSystemEffect::draw(int32_t, int32_t delta) {
    if (!spriteShader || !texture) return;
    glDisable(GL_DEPTH_TEST);
    glTranslatef(0.0f, 0.0f, -10.0f);
    particles.drawTexturedSprites(*spriteShader, texture, time);
    time += static_cast<float>(delta) * timePerMs;
}
