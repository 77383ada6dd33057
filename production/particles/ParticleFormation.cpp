/*
 * Spreads a grid of particles over the bounds of a scene's floor node and draws it as additive
 * sprites under a rotating texture matrix. init fetches the resources and builds the carpet; draw
 * does nothing until the sprite, the shader and the carpet are all there. The angle carries over
 * from one draw to the next, and reset sets it back to zero.
 */
#include "ParticleFormation.h"

#include "core/VKNDemosys.h"
#include "resources/DataTexturePool.h"
#include "resources/Shader.h"
#include "scene/Scene.h"
#include "scene/SceneNode.h"

#include <GL/glew.h>

#include <string>

namespace {

const char* const floorName = "Floor";
const char* const overlayName = "bender_overlay";
// Degrees the overlay turns per millisecond.
constexpr float turnPerMs = 0.01f;

}  // namespace

std::unique_ptr<Effect> ParticleFormation::clone() const { return std::make_unique<ParticleFormation>(); }

void ParticleFormation::reset() { angle = 0.0f; }

void ParticleFormation::layCarpet(ParticleBuffer& carpet, const Vec3& lo, const Vec3& hi) {
    const int columns = carpet.getColumns();
    const int rows = carpet.getRows();
    // Divides by the number of columns, not by one less, so the last column stops a step short of
    // hi: for x from -6 to 6 and 128 columns the carpet runs from -4 to 3.9375.
    const float stepX = (hi.x - lo.x) / static_cast<float>(columns);
    const float stepZ = (hi.z - lo.z) / static_cast<float>(rows);
    float* positions = carpet.positions();
    float* texCoords = carpet.texCoords();
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            const size_t k = static_cast<size_t>(i) * rows + j;
            positions[k * 3] = (lo.x + static_cast<float>(i) * stepX) / carpetShrink;
            positions[k * 3 + 1] = carpetHeight;
            positions[k * 3 + 2] = (lo.z + static_cast<float>(j) * stepZ) / carpetShrink;
            texCoords[k * 2] = static_cast<float>(i) / static_cast<float>(columns);
            texCoords[k * 2 + 1] = static_cast<float>(j) / static_cast<float>(rows);
        }
    }
}

bool ParticleFormation::buildCarpet() {
    SceneNode* floor = findNode(scene, floorName, Missing::NotDrawn);
    if (!floor || !particles.create(gridSize, gridSize, false)) return false;
    particles.setPointSize(spriteSize);
    layCarpet(particles, floor->worldBoundsMin(), floor->worldBoundsMax());
    // Comes after layCarpet, since it copies the arrays as they are now.
    particles.upload();
    return true;
}

void ParticleFormation::init() {
    reset();
    sprite = findTexture("sprite");
    shader = findShader("shader");
    scene = findObject("scene");
    // The result is not kept; draw asks the pool for the picture by name.
    textureNamed(overlayName, Missing::StepSkipped);
    // A failed build is tried again at the next init, a successful one is not repeated.
    if (!built) built = buildCarpet();
}

void ParticleFormation::draw(int32_t, int32_t delta) {
    if (!sprite || !shader || !built) return;
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    // Turns about the texture origin (0, 0), not about the middle of the picture.
    glRotatef(angle, 0.0f, 0.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    shader->use();
    shader->setTexture0("particle", sprite);
    shader->setTexture1("texture", VKNDemosys::texturePool->getTexture(overlayName));
    shader->setUniform1f("PointSize", particles.getPointSize());
    particles.drawSprites(*shader);
    shader->unuse();
    // Push and pop act on the stack of the current matrix mode, so the texture mode is selected
    // again before the pop.
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    // A 20 ms frame adds 0.2 degrees, a full turn takes 36 seconds. Added after drawing, so the
    // first draw after a reset shows angle 0.
    angle += static_cast<float>(delta) * turnPerMs;
}
