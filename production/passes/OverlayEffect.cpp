/*
 * Draws one textured quad over the frame with the depth test off, either blended or opaque. init
 * reads the mode once from the script, and beginBlending and endBlending both branch on that flag,
 * so they must enclose the same draw. The track is sampled only when blending.
 */
#include "OverlayEffect.h"

#include "core/DeviceSpace.h"
#include "resources/Shader.h"
#include "resources/Texture.h"
#include "script/ParameterGroup.h"

#include <GL/glew.h>

namespace {

const char* const trackNames[] = {"alpha"};

// The 960 x 540 picture in the upper left of its 1024 x 1024 texture.
constexpr float pictureRight = 0.9375f;
// Here t = 1 is the picture's upper edge, so its lower edge lies at 1 - 540/1024, about 0.4727.
constexpr float pictureBottom = 0.4727f;

// Only an explicit "0" or "false" turns blending off ("NULL" blends).
bool switchesBlendingOff(const std::string& text) { return text == "0" || text == "false"; }

}  // namespace

std::unique_ptr<Effect> OverlayEffect::clone() const { return std::make_unique<OverlayEffect>(); }

void OverlayEffect::declareTracks() { declareTrackTable(trackNames); }

void OverlayEffect::init() {
    shader = findShader("shader");
    texture = findTexture("texture");
    alphaBlend = !switchesBlendingOff(parameterGroup->get("alphablend"));
    bindTrackTable(trackNames, tracks);
}

void OverlayEffect::beginBlending(int32_t time) const {
    if (!alphaBlend) {
        shader->setUniform4f("color", 1.0f, 1.0f, 1.0f, 1.0f);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    // Fragments whose alpha is 0 are dropped before they reach the blend stage.
    glAlphaFunc(GL_GREATER, 0.0f);
    shader->setUniform4f("color", 1.0f, 1.0f, 1.0f, tracks.sample(Alpha, time));
}

// Only the two enables are undone; the blend and alpha functions stay as beginBlending set them.
void OverlayEffect::endBlending() const {
    if (!alphaBlend) return;
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
}

void OverlayEffect::drawPicture() {
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, pictureBottom);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(pictureRight, pictureBottom);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(pictureRight, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
}

void OverlayEffect::draw(int32_t time, int32_t) {
    if (!shader || !texture) return;
    DeviceSpace::begin();
    glDisable(GL_DEPTH_TEST);
    shader->use();
    beginBlending(time);
    shader->setTexture0("texture", texture);
    drawPicture();
    texture->unbind();
    DeviceSpace::end();
    endBlending();
    shader->unuse();
    glEnable(GL_DEPTH_TEST);
}
