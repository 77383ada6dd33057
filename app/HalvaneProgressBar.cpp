#include "HalvaneProgressBar.h"

#include "core/DeviceSpace.h"
#include "resources/ResourceAccess.h"
#include "resources/Texture.h"

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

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

// Maps a picture coordinate (s or t) of the shown area to device space.
float deviceX(float s, float offset) { return offset - 1.0f + 2.0f * s / pictureRight; }
float deviceY(float t) { return -1.0f + 2.0f * (t - pictureBottom) / (1.0f - pictureBottom); }

}  // namespace

HalvaneProgressBar::HalvaneProgressBar() = default;

HalvaneProgressBar::~HalvaneProgressBar() = default;

void HalvaneProgressBar::setup() {
    background = loadTexture(backgroundFile, GL_TEXTURE_2D, false);
    overlay = loadTexture(overlayFile, GL_TEXTURE_2D, false);
    fileNames.push_back(backgroundFile);
    fileNames.push_back(overlayFile);
    if (overlay) findOverlayBox();
}

// The overlay is mostly clear: blending its clear texels changes nothing, so
// the copies are drawn through a scissor around the texels that show. A
// loading screen is drawn once per loaded item, and on a software renderer
// seven full-screen blends each time would cost more than the loading.
void HalvaneProgressBar::findOverlayBox() {
    const int width = overlay->getWidth();
    const int height = overlay->getHeight();
    std::vector<unsigned char> alpha(static_cast<size_t>(width) * static_cast<size_t>(height));
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    overlay->bind();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    overlay->unbind();

    int left = width, right = -1, bottom = height, top = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (alpha[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
    }
    overlayShows = right >= 0;
    // One texel of margin on every side for the linear filter's reach.
    overlayBox[0] = static_cast<float>(left - 1) / static_cast<float>(width);
    overlayBox[1] = static_cast<float>(bottom - 1) / static_cast<float>(height);
    overlayBox[2] = static_cast<float>(right + 2) / static_cast<float>(width);
    overlayBox[3] = static_cast<float>(top + 2) / static_cast<float>(height);
}

// Scissors the viewport to where copies 0 to copies - 1 can show.
void HalvaneProgressBar::scissorOverlays(int copies) const {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float x0 = deviceX(overlayBox[0], 0.0f);
    const float x1 = deviceX(overlayBox[2], static_cast<float>(copies - 1) * overlayStep);
    const float y0 = deviceY(overlayBox[1]);
    const float y1 = deviceY(overlayBox[3]);
    const auto windowX = [&](float x) { return viewport[0] + (x + 1.0f) * 0.5f * static_cast<float>(viewport[2]); };
    const auto windowY = [&](float y) { return viewport[1] + (y + 1.0f) * 0.5f * static_cast<float>(viewport[3]); };
    const int left = static_cast<int>(std::floor(windowX(x0))) - 1;
    const int bottom = static_cast<int>(std::floor(windowY(y0))) - 1;
    const int right = static_cast<int>(std::ceil(windowX(x1))) + 1;
    const int top = static_cast<int>(std::ceil(windowY(y1))) + 1;
    glScissor(left, bottom, std::max(0, right - left), std::max(0, top - bottom));
    glEnable(GL_SCISSOR_TEST);
}

// After k of n steps ceil(7k / n) copies are drawn; a total that is not
// positive would never reach the count, so it shows none.
int HalvaneProgressBar::overlayCopies() const {
    if (!overlayShows || total <= 0) return 0;
    const float stepsPerCopy = static_cast<float>(total) / 7.0f;
    int quads = 0;
    for (float steps = 0.0f; steps < static_cast<float>(count); steps += stepsPerCopy) ++quads;
    return quads;
}

// The picture changes only when another copy comes in, seven times in a whole
// load, while render runs once per loaded item: drawing and swapping the same
// picture again would cost a full-screen draw and a swap each time, some
// forty times, which a software renderer feels in the start-up. The window
// keeps showing the last picture.
void HalvaneProgressBar::render() {
    const int quads = overlayCopies();
    if (quads == shownCopies) return;
    shownCopies = quads;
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
    if (quads > 0) {
        scissorOverlays(std::min(quads, lastOverlay + 1));
        overlay->bind();
        for (int quad = 0; quad < quads; ++quad) pictureQuad(static_cast<float>(std::min(quad, lastOverlay)) * overlayStep);
        overlay->unbind();
        glDisable(GL_SCISSOR_TEST);
    }
    glDisable(GL_BLEND);
    glDisable(GL_COLOR_MATERIAL);

    DeviceSpace::end();
    SDL_GL_SwapBuffers();
}
