#include "HalvaneProgressBar.h"

#include "core/DeviceSpace.h"
#include "resources/ResourceAccess.h"
#include "resources/Texture.h"

#include <GL/glew.h>
#include <SDL.h>

namespace {

const char* const backgroundFile = "resources/graphics/Loading1.png";
const char* const overlayFile = "resources/graphics/Loading2.png";

// The pictures fill 960 x 540 texels at the top left of a 1024 x 1024 texture.
const float pictureRight = 0.9375f;
const float pictureBottom = 0.4727f;

// Horizontal step between overlay copies, and the last copy's index.
const float overlayStep = 0.258f;
const int lastOverlay = 6;

// The picture stretched over the whole viewport, shifted right by offset.
void pictureQuad(float offset) {
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(offset - 1.0f, 1.0f);
    glTexCoord2f(pictureRight, 1.0f);
    glVertex2f(offset + 1.0f, 1.0f);
    glTexCoord2f(pictureRight, pictureBottom);
    glVertex2f(offset + 1.0f, -1.0f);
    glTexCoord2f(0.0f, pictureBottom);
    glVertex2f(offset - 1.0f, -1.0f);
    glEnd();
}

}  // namespace

HalvaneProgressBar::HalvaneProgressBar() = default;

HalvaneProgressBar::~HalvaneProgressBar() = default;

void HalvaneProgressBar::setup() {
    background = loadTexture(backgroundFile, GL_TEXTURE_2D, false);
    overlay = loadTexture(overlayFile, GL_TEXTURE_2D, false);
    fileNames.push_back(backgroundFile);
    fileNames.push_back(overlayFile);
}

void HalvaneProgressBar::render() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    DeviceSpace::begin();
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    // A picture that failed to load is left out, leaving a plain black screen.
    if (background) {
        background->bind();
        pictureQuad(0.0f);
        background->unbind();
    }

    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // After k of n steps ceil(7k / n) copies are drawn; a total that is not
    // positive would never reach the count, so it shows none.
    if (overlay && total > 0) {
        overlay->bind();
        const float stepsPerCopy = static_cast<float>(total) / 7.0f;
        int copy = 0;
        for (float steps = 0.0f; steps < static_cast<float>(count); steps += stepsPerCopy) {
            pictureQuad(static_cast<float>(copy) * overlayStep);
            if (copy != lastOverlay) ++copy;
        }
        overlay->unbind();
    }
    glDisable(GL_BLEND);
    glDisable(GL_COLOR_MATERIAL);

    DeviceSpace::end();
    SDL_GL_SwapBuffers();
}
