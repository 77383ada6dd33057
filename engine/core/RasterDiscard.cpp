/*
 * Sets the rasteriser switch together with the flag isOn() reports, and counts down the undrawn
 * frames.
 */
#include "core/RasterDiscard.h"

#include <GL/glew.h>

uint32_t RasterDiscard::undrawnFrames = 0;
bool RasterDiscard::on = false;

bool RasterDiscard::available() { return GLEW_VERSION_3_0 || GLEW_EXT_transform_feedback; }

void RasterDiscard::begin() {
    glEnable(GL_RASTERIZER_DISCARD);
    on = true;
}

void RasterDiscard::end() {
    glDisable(GL_RASTERIZER_DISCARD);
    on = false;
}

bool RasterDiscard::takeUndrawnFrame() {
    if (undrawnFrames == 0) return false;
    --undrawnFrames;
    // The frame is counted off even without the switch; it is then simply drawn.
    return available();
}
