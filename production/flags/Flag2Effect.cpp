/*
 * Builds the cloth and looks up its resources in init(), then draws it each frame with the wave
 * time sampled from the track. The bending is left to the shader, so the vertex data stays the
 * same from frame to frame.
 */
#include "Flag2Effect.h"

#include "FlagMesh.h"

#include "core/Log.h"
#include "resources/Shader.h"

#include <GL/glew.h>

namespace {

const char* const trackNames[] = {"flags.wave"};

}  // namespace

Flag2Effect::Flag2Effect() = default;

// Defined here, where FlagMesh is a complete type, as unique_ptr needs that to delete it.
Flag2Effect::~Flag2Effect() = default;

std::unique_ptr<Effect> Flag2Effect::clone() const { return std::make_unique<Flag2Effect>(); }

void Flag2Effect::declareTracks() { declareTrackTable(trackNames); }

void Flag2Effect::reset() {}

void Flag2Effect::musicEvent() {}

void Flag2Effect::init() {
    Log() << "Flag2Effect::init()";
    reset();
    for (auto& flag : flags) flag = std::make_unique<FlagMesh>(1.0f, 0.5f, 64, 64);
    logo = findTexture("vknlogo");
    textureShader = shaderNamed("texture", Missing::Unused);
    flagShader = shaderNamed("flag");
    bindTrackTable(trackNames, tracks);
}

void Flag2Effect::draw(int32_t time, int32_t) {
    if (!logo || !flagShader) return;
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    // The cloth is a single layer of quads, so both faces have to be drawn.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glTranslatef(0.0f, 0.0f, -10.0f);
    flagShader->use();
    flagShader->setUniform1f("tel", tracks.sample(Wave, time));
    flagShader->setTexture0("texture", logo);
    flagShader->setUniform4f("color", 1.0f, 1.0f, 1.0f, 1.0f);
    flags[0]->draw();
    flagShader->unuse();
}
