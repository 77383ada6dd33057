/*
 * Draws a sky and two cloths through a camera of its own. init() builds the flags, resolves the
 * resources and only then makes the camera, which needs the animation found before it. Each frame
 * draw() applies the camera first, so that sky and flags share its view; drawSky() restores the
 * matrix it moves, while drawFlags() leaves its moves for draw() to undo.
 */
#include "FlagEffect.h"

#include "WavingFlag.h"

#include "core/VKNDemosys.h"
#include "resources/DataAnimationPool.h"
#include "resources/Shader.h"
#include "scene/Animation.h"
#include "scene/CameraPath.h"
#include "script/ParameterGroup.h"

#include <GL/glew.h>

namespace {

// In the order of TrackIndex, whose values pick the track when sampling.
const char* const trackNames[] = {"cam.anim", "flag.wave", "sky.rot", "sky.ty"};

// Both flags are 1.0 x 0.5 cloths of 64 x 64 points.
constexpr float flagWidth = 1.0f;
constexpr float flagHeight = 0.5f;
constexpr int flagPoints = 64;

}  // namespace

FlagEffect::FlagEffect() = default;

// Defined here, where WavingFlag and CameraPath are complete types, as their unique_ptr members
// need.
FlagEffect::~FlagEffect() = default;

std::unique_ptr<Effect> FlagEffect::clone() const { return std::make_unique<FlagEffect>(); }

void FlagEffect::declareTracks() { declareTrackTable(trackNames); }

void FlagEffect::reset() {}

void FlagEffect::musicEvent() {}

// The first flag hashes its up-down and back-forth fields with other
// constants, so the two flags wave differently.
void FlagEffect::buildFlags() {
    // Fresh flags come with default hash constants, so the first one's have to be set again after
    // every rebuild.
    for (auto& flag : flags) flag = std::make_unique<WavingFlag>(flagWidth, flagHeight, flagPoints, flagPoints);
    FlagWaves& first = flags[0]->getWaves();
    first.noiseY().setHash(15431, 789021, 1376412589, 1073441728.0f);
    first.noiseZ().setHash(14731, 788221, 1370312589, 1072741632.0f);
}

// The animation's name comes from the script's parameter group, unlike the fixed texture and
// shader names.
void FlagEffect::resolveResources() {
    logo = findTexture("vknlogo", Missing::StepSkipped);
    background = findTexture("flagbg", Missing::Unused);
    flagShader = findShader("flagshader", Missing::StepSkipped);
    const std::string animationName = parameterGroup->get("flaganim");
    flagAnimation = VKNDemosys::animationPool->get(animationName);
    checkResource(flagAnimation, "animation", animationName, Missing::StepSkipped);
}

void FlagEffect::init() {
    reset();
    buildFlags();
    resolveResources();
    material.setAmbient(0.0f, 0.0f, 0.0f);
    material.setDiffuse(1.0f, 1.0f, 1.0f);
    material.setSpecular(1.0f, 1.0f, 1.0f);
    material.setShininess(1.0f);
    if (flagAnimation) flagAnimation->setMode(Animation::CatmullRom);
    // Made only once: a repeated init() rebuilds the flags but keeps this camera and the animation
    // it was given.
    if (!camera) camera = std::make_unique<CameraPath>(flagAnimation);
    bindTrackTable(trackNames, tracks);
    skybox = findEffect("skybox");
}

void FlagEffect::drawSky(int32_t time) const {
    if (!skybox) return;
    glPushMatrix();
    // Lift and turn share the y axis, so their order makes no difference.
    glTranslatef(0.0f, tracks.sample(SkyTy, time), 0.0f);
    glRotatef(tracks.sample(SkyRot, time), 0.0f, 1.0f, 0.0f);
    // Drawn at time 0 whatever the frame's time; the turn and lift come from this effect's tracks.
    skybox->draw(0, 0);
    glPopMatrix();
}

void FlagEffect::drawFlags(int32_t time) {
    if (!flagShader || !logo) return;
    const float wave = tracks.sample(FlagWave, time);
    material.apply();
    flagShader->use();
    flagShader->setTexture0("texture", logo);
    flagShader->setUniform4f("color", 1.0f, 1.0f, 1.0f, 1.0f);
    glTranslatef(-0.25f, 1.4f, 0.0f);
    flags[0]->draw(wave);
    // Adds to the first move, as nothing is popped in between: the second flag stands at (6.4,
    // -0.4, -6).
    glTranslatef(6.65f, -1.8f, -6.0f);
    flags[1]->draw(wave);
    flagShader->unuse();
}

// The effect looks through its own camera: the frame's model-view is set
// aside and given back afterwards.
void FlagEffect::draw(int32_t time, int32_t) {
    // drawSky() calls another effect's draw(), which could lead back here. A refused entry returns
    // before the matrix push, so pushes and pops stay balanced.
    const DrawCycleGuard::Scope scope(drawing, *this);
    if (!scope.entered()) return;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    // Keeps both faces of the cloths visible.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    camera->applyAt(tracks.sample(CamAnim, time));
    drawSky(time);
    drawFlags(time);
    glPopMatrix();
}
