#include "DisplayTexture.h"

#include "core/Random.h"
#include "core/VKNDemosys.h"
#include "resources/DataShaderPool.h"
#include "resources/Texture.h"
#include "script/ParameterGroup.h"

#include <GL/glew.h>

#include <cmath>
#include <string>

namespace {

const char* const trackNames[] = {"alpha", "pos.x", "pos.y", "pos.z", "size.x", "size.y", "rot.x",
                                  "rot.y", "rot.z", "scroll.x", "scroll.y", "rndpos.x", "rndpos.y"};

// One texture repeat per 15 ms at speed 1.
constexpr float scrollPeriodMs = 15.0f;

bool isBlendSwitch(const std::string& text) { return text == "1" || text == "true"; }

bool namesNoShader(const std::string& text) { return text.empty() || text == "none"; }

}  // namespace

std::unique_ptr<Effect> DisplayTexture::clone() const { return std::make_unique<DisplayTexture>(); }

void DisplayTexture::declareTracks() { declareTrackTable(trackNames); }

void DisplayTexture::reset() {
    scrolling = false;
    scrollOffsetS = 0.0f;
    scrollOffsetT = 0.0f;
}

void DisplayTexture::init() {
    reset();
    texture = findTexture("texture");
    alphaBlend = isBlendSwitch(parameterGroup->get("alphablend"));
    alpha = 1.0f;
    const std::string shaderName = parameterGroup->get("shader");
    shader = namesNoShader(shaderName) ? nullptr : VKNDemosys::shaderPool->getShader(shaderName);
    bindTrackTable(trackNames, tracks);
}

// The jitter tracks cross over: "rndpos.y" moves x and "rndpos.x" moves y.
void DisplayTexture::sampleLayout(int32_t time) {
    alpha = tracks.sample(Alpha, time);
    const float jitterX = tracks.sample(RndPosY, time);
    position[0] = jitterX > 0.0f ? randomBetween(-jitterX, jitterX) : tracks.sample(PosX, time);
    const float jitterY = tracks.sample(RndPosX, time);
    position[1] = jitterY > 0.0f ? randomBetween(-jitterY, jitterY) : tracks.sample(PosY, time);
    position[2] = tracks.sample(PosZ, time) - 1.0f;
    halfWidth = tracks.sample(SizeX, time) + 1.0f;
    halfHeight = tracks.sample(SizeY, time) + 1.0f;
    rotation[0] = tracks.sample(RotX, time);
    rotation[1] = tracks.sample(RotY, time);
    rotation[2] = tracks.sample(RotZ, time);
    scrollSpeedS = tracks.sample(ScrollX, time);
    scrollSpeedT = tracks.sample(ScrollY, time);
}

// Only a positive speed scrolls; the texture then repeats instead of clamping.
void DisplayTexture::chooseWrapMode() {
    scrolling = scrollSpeedS > 0.0f || scrollSpeedT > 0.0f;
    texture->setWrap(scrolling ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    texture->setEnvMode(GL_REPLACE);
}

// The layer is drawn under the frame's projection, with a fresh model-view.
void DisplayTexture::beginState() const {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    if (alphaBlend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.0f);
    }
}

// The quad in its own model-view frame, coloured by the shader or the vertex colour.
void DisplayTexture::drawLayer() const {
    glPushMatrix();
    glTranslatef(position[0], position[1], position[2]);
    glRotatef(rotation[0], 1.0f, 0.0f, 0.0f);
    glRotatef(rotation[1], 0.0f, 1.0f, 0.0f);
    glRotatef(rotation[2], 0.0f, 0.0f, 1.0f);
    if (shader) {
        shader->use();
        shader->setUniform4f("color", 1.0f, 1.0f, 1.0f, alpha);
    } else {
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        glColor4f(1.0f, 1.0f, 1.0f, alpha);
    }
    drawQuad();
    glPopMatrix();
    if (shader) shader->unuse();
}

void DisplayTexture::drawQuad() const {
    const float s0 = scrollOffsetS;
    const float t0 = scrollOffsetT;
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0 + 1.0f);
    glVertex3f(-halfWidth, halfHeight, 0.0f);
    glTexCoord2f(s0 + 1.0f, t0 + 1.0f);
    glVertex3f(halfWidth, halfHeight, 0.0f);
    glTexCoord2f(s0 + 1.0f, t0);
    glVertex3f(halfWidth, -halfHeight, 0.0f);
    glTexCoord2f(s0, t0);
    glVertex3f(-halfWidth, -halfHeight, 0.0f);
    glEnd();
}

// Leaves blending and the alpha test off, whatever they were before the draw.
void DisplayTexture::endState() const {
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    texture->unbind();
    if (!shader) {
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glDisable(GL_COLOR_MATERIAL);
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// The frame delta counts as unsigned milliseconds. The offsets stay in
// [0, 1): with the texture repeating that is the same picture, and a long
// run keeps the precision of its fraction. The step is taken in double,
// where a whole delta's worth of repeats still leaves the fraction exact.
void DisplayTexture::advanceScroll(int32_t delta) {
    if (!scrolling) return;
    const double repeats = static_cast<double>(static_cast<uint32_t>(delta)) / scrollPeriodMs;
    scrollOffsetS = wrapOffset(scrollOffsetS + scrollSpeedS * repeats);
    scrollOffsetT = wrapOffset(scrollOffsetT + scrollSpeedT * repeats);
}

float DisplayTexture::wrapOffset(double offset) {
    const float wrapped = static_cast<float>(offset - std::floor(offset));
    return wrapped < 1.0f ? wrapped : 0.0f;
}

void DisplayTexture::draw(int32_t time, int32_t delta) {
    if (!texture) return;
    sampleLayout(time);
    chooseWrapMode();
    beginState();
    texture->bind();
    drawLayer();
    advanceScroll(delta);
    endState();
}
