#include "PixelateEffect.h"

#include "core/DeviceSpace.h"
#include "core/FullscreenQuad.h"
#include "core/VKNDemosys.h"
#include "resources/DataFBOPool.h"
#include "resources/DataShaderPool.h"
#include "script/ParameterGroup.h"

#include <GL/glew.h>

std::unique_ptr<Effect> PixelateEffect::clone() const { return std::make_unique<PixelateEffect>(); }

void PixelateEffect::declareTracks() { declareTrack("pixel_size"); }

void PixelateEffect::init() {
    const std::string shaderName = parameterGroup->get("pixelate");
    const std::string sourceName = parameterGroup->get("source");
    shader = VKNDemosys::shaderPool->getShader(shaderName);
    source = VKNDemosys::fboPool->get(sourceName);
    checkResource(shader, "shader", shaderName);
    checkResource(source, "framebuffer", sourceName);
    pixelSize = getTrack("pixel_size");
}

void PixelateEffect::draw(int32_t time, int32_t) {
    if (!shader || !source) return;
    DeviceSpace::begin();
    glDisable(GL_CULL_FACE);
    shader->use();
    shader->setTexture0("tex", source->getTexture());
    shader->setUniform1f("num_pixels", sample(pixelSize, time));
    FullscreenQuad::draw();
    shader->unuse();
    glEnable(GL_CULL_FACE);
    DeviceSpace::end();
}
