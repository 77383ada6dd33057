/*
 * Feeds each pass's result into the next: run sets the start values with begin, then repeatedly
 * blends blurX into blurY, copies blurY back and calls advance.
 */
#include "ZoomBlur.h"

#include "resources/FrameBufferObject.h"
#include "resources/Shader.h"

#include <GL/glew.h>

void ZoomBlur::begin(float numPasses) {
    zoomStep = 1.0f / static_cast<float>(passCount);
    // With numPasses 30 the alpha falls from 1 to 1 - 14/30, about 0.53, in the last pass, while
    // the zoom reaches 1 + 14/15, about 1.93.
    alphaStep = 1.0f / numPasses;
    zoomFactor = 1.0f;
    passAlpha = 1.0f;
}

void ZoomBlur::advance() {
    passAlpha -= alphaStep;
    zoomFactor += zoomStep;
}

// blurY = blurX blended over it at this pass's zoom and alpha.
void ZoomBlur::blendPass(const Shader& zoomBlend, FrameBufferObject& blurX, FrameBufferObject& blurY) const {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    zoomBlend.use();
    zoomBlend.setUniform1f("zoom_factor", zoomFactor);
    zoomBlend.setUniform1f("alpha", passAlpha);
    zoomBlend.setTexture0("Texture", blurX.getTexture());
    blurY.bind();
    blurX.drawScaled(1.0f);
    blurY.unbind();
    zoomBlend.unuse();
    // Off before run copies blurY back, so that the copy replaces blurX instead of mixing with it.
    glDisable(GL_BLEND);
}

void ZoomBlur::run(const Shader& zoomBlend, FrameBufferObject& blurX, FrameBufferObject& blurY, float numPasses) {
    begin(numPasses);
    for (int pass = 0; pass < passCount; ++pass) {
        blendPass(zoomBlend, blurX, blurY);
        blurX.bind();
        blurY.drawScaled(1.0f);
        blurX.unbind();
        advance();
    }
}
