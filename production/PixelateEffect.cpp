/*
 * Redraws a source framebuffer over the whole screen through a pixelating shader, whose pixel
 * count follows a track. init resolves the names once, and draw does nothing when the shader or
 * the source is missing.
 */
#include "PixelateEffect.h"

#include "core/DeviceSpace.h"
#include "core/FullscreenQuad.h"
#include "core/VKNDemosys.h"
#include "resources/DataShaderPool.h"
#include "resources/FrameBufferObject.h"
#include "script/ParameterGroup.h"

#include <GL/glew.h>

std::unique_ptr<Effect> PixelateEffect::clone() const { return std::make_unique<PixelateEffect>(); }

void PixelateEffect::declareTracks() { declareTrack("pixel_size"); }

void PixelateEffect::init() {
    const std::string shaderName = parameterGroup->get("pixelate");
    shader = VKNDemosys::shaderPool->getShader(shaderName);
    checkResource(shader, "shader", shaderName);
    source = findFramebuffer("source");
    pixelSize = getTrack("pixel_size");
}

void PixelateEffect::draw(int32_t time, int32_t) {
    if (!shader || !source) return;
    DeviceSpace::begin();
    glDisable(GL_CULL_FACE);
    shader->use();
    shader->setTexture0("tex", source->getTexture());
    // Set while the program is in use, and passed on exactly as sampled.
    shader->setUniform1f("num_pixels", sample(pixelSize, time));
    FullscreenQuad::draw();
    shader->unuse();
    // Culling ends up enabled, whatever it was before this effect.
    glEnable(GL_CULL_FACE);
    DeviceSpace::end();
}
