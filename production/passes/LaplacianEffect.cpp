#include "LaplacianEffect.h"

#include "core/DeviceSpace.h"
#include "core/FullscreenQuad.h"
#include "resources/FrameBufferObject.h"
#include "resources/Shader.h"
#include "resources/Texture.h"

#include <GL/glew.h>

namespace {

// One texel of the 1024-wide inputs the shaders were tuned for.
constexpr float viewportStep = 1.0f / 1024.0f;

bool reachesNextTexel(const Texture& picture) {
    return picture.getWidth() * viewportStep > 0.5f && picture.getHeight() * viewportStep > 0.5f;
}

}  // namespace

std::unique_ptr<Effect> LaplacianEffect::clone() const { return std::make_unique<LaplacianEffect>(); }

void LaplacianEffect::init() {
    laplacian = shaderNamed("laplacian");
    dilation = shaderNamed("dilate");
    source = findFramebuffer("source_buffer");
    temporary = findFramebuffer("tmp_buffer");
}

// First pass: the source's edges in red into the temporary target.
void LaplacianEffect::findEdges() const {
    DeviceSpace::begin();
    temporary->bind();
    temporary->setNeedsClear(true);
    laplacian->use();
    laplacian->setTexture0("Texture", source->getTexture());
    laplacian->setUniform1f("contrast", 2.0f);
    laplacian->setUniform3f("color", 1.0f, 0.0f, 0.0f);
    laplacian->setUniform1f("viewportStep", viewportStep);
    FullscreenQuad::draw();
    laplacian->unuse();
    temporary->unbind();
    DeviceSpace::end();
}

// Second pass, into the target current when draw began. It saves the
// matrices anew: unbinding the last target reloads the screen's projection.
void LaplacianEffect::dilate() const {
    DeviceSpace::begin();
    dilation->use();
    dilation->setTexture0("Texture", temporary->getTexture());
    dilation->setUniform1f("viewportStep", viewportStep);
    FullscreenQuad::draw();
    dilation->unuse();
    DeviceSpace::end();
}

void LaplacianEffect::draw(int32_t, int32_t) {
    if (!laplacian || !dilation || !source || !temporary) return;
    glDisable(GL_CULL_FACE);
    // Where one step reaches past half a texel (pictures wider and higher
    // than 512 texels), so that it lands in the next texel, both passes read
    // their neighbourhoods unfiltered: the lines come out crisper, and a
    // software renderer reads a texel for a fraction of the cost of a
    // filtered sample. Smaller pictures keep their filter, whose blend of
    // neighbours is what still finds their edges.
    Texture* sourcePicture = source->getTexture();
    Texture* edges = temporary->getTexture();
    const GLenum sourceFilter = sourcePicture->getFilter();
    const GLenum edgesFilter = edges->getFilter();
    if (reachesNextTexel(*sourcePicture)) sourcePicture->setFilter(GL_NEAREST);
    if (reachesNextTexel(*edges)) edges->setFilter(GL_NEAREST);
    findEdges();
    dilate();
    sourcePicture->setFilter(sourceFilter);
    edges->setFilter(edgesFilter);
    glEnable(GL_CULL_FACE);
}
