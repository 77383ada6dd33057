/*
 * Draws the arena with its flags, meters, balloon, jets and plumes, and calls the skybox and
 * bomber effects in between. init resolves names and builds the particle buffers; afterwards each
 * frame is driven by the tracks. draw first writes the animation times that some nodes read
 * through pointers, then updates the transforms, and only then sets the camera and draws, because
 * attached views, flags and plumes all read the nodes' current matrices. Most resources are
 * optional, and the step that needs a missing one is skipped.
 */
#include "ArenaEffect.h"

#include "droids/FormationEffect.h"
#include "droids/RobotTransShader.h"
#include "flags/FlagMesh.h"
#include "particles/ParticleBuffer.h"
#include "VolMeterShader.h"

#include "core/Random.h"
#include "core/VKNDemosys.h"
#include "render/MeshBuffer.h"
#include "resources/Shader.h"
#include "resources/Texture.h"
#include "scene/Camera.h"
#include "scene/Scene.h"
#include "scene/SceneNode.h"
#include "time/Timer.h"

#include <GL/glew.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

// Bound to the tracks in this order, so an entry and the constant used to sample it, such as
// CamIndex, have to move together.
const char* const trackNames[] = {"cam.anim", "zepp.anim", "cam.index", "flags.wave", "hover.anim",
                                  "jet.anim", "jet.psize", "jet.alpha", "cam_p_x",    "cam_p_y",
                                  "cam_p_z",  "cam_r_x",   "cam_r_y",   "cam_r_z"};

// The hovering screen's texture holds six frames stacked in v.
constexpr int screenFrames = 6;
// Six frames of 100 ms make a loop of 600 ms.
constexpr uint32_t screenFrameMs = 100;
// Six frames cover 6 x 0.140625 = 0.84375 of the texture's height, not all of it.
constexpr float screenFrameHeight = 0.140625f;

// Each flag hangs from its pole's top: turned 45 degrees, then moved to the
// pole's side; its program waves it at a tenth of the track's wave time.
constexpr float flagTurn = 45.0f;
constexpr float flagOffset[3] = {-2.9f, 11.5f, 1.0f};

// Engine plumes rise from 6 units under the engine; jet plumes stream 30
// units behind each jet along its x axis.
constexpr float enginePlumeDrop = 6.0f;
constexpr float enginePlumeSize = 250.0f;
constexpr float enginePlumeRise = 13.0f;
constexpr float enginePlumeTimeCap = 3.0f;
// Negative, so that the plume runs against the jet's x axis.
constexpr float jetPlumeLength = -30.0f;
constexpr float jetPlumeTimeCap = 100.0f;

// Scales 0..32767 to 0..1, both ends included.
float randomFraction() { return static_cast<float>(runtimeRand()) / 32767.0f; }

}  // namespace

ArenaEffect::ArenaEffect() = default;

ArenaEffect::~ArenaEffect() = default;

std::unique_ptr<Effect> ArenaEffect::clone() const { return std::make_unique<ArenaEffect>(); }

void ArenaEffect::declareTracks() { declareTrackTable(trackNames); }

void ArenaEffect::reset() {}

void ArenaEffect::musicEvent() {}

float ArenaEffect::hoverScreenOffsetV(int32_t time) {
    // At 250 ms this is frame 2, an offset of -0.28125; at 600 ms it is frame 0 again. The
    // unsigned cast keeps the frame within 0..5 even for a negative time.
    const uint32_t frame = static_cast<uint32_t>(time) / screenFrameMs % screenFrames;
    return -static_cast<float>(frame) * screenFrameHeight;
}

// Columns then rows, four generator values per particle: two angles, the drift, the start.
void ArenaEffect::fillPlume(ParticleBuffer& plume, double sweep) {
    for (int column = 0; column < plume.getColumns(); ++column) {
        for (int row = 0; row < plume.getRows(); ++row) {
            const int i = column * plume.getRows() + row;
            // Two angles give a point on the unit sphere. With a sweep of pi both sines are never
            // negative, so y stays at or above 0 and only the upper half is filled. The generator
            // calls come in a fixed order; swapping them changes the cloud that a given seed
            // produces.
            const double h = sweep * randomFraction();
            const double a = sweep * randomFraction();
            float* position = plume.positions() + 3 * i;
            position[0] = static_cast<float>(std::cos(a) * std::sin(h));
            position[1] = static_cast<float>(std::sin(a) * std::sin(h));
            position[2] = static_cast<float>(std::cos(h));
            float* colour = plume.colours() + 3 * i;
            colour[0] = colour[1] = colour[2] = 1.0f;
            float* velocity = plume.velocities() + 3 * i;
            // The drift along x lies between -0.2 and about -0.133, so it is always negative.
            velocity[0] = randomFraction() / 15.0f - 0.2f;
            velocity[1] = velocity[2] = 0.0f;
            // Start times spread over 0..100 keep the particles from moving in step.
            plume.startTimes()[i] = randomFraction() * 100.0f;
        }
    }
}

void ArenaEffect::findEffects() {
    bomber = findEffect("robotbomber");
    skybox = findEffect("skybox");
    formations = findEffect<FormationEffect>("formations");
}

void ArenaEffect::findShaderInstances() {
    hoverScreen = findShaderInstance<RobotTransShader>("hover_screen_anim", Missing::StepSkipped);
    for (const char* unused : {"wheel_rotate_shader_instance", "red_glow_instance"}) {
        findShaderInstance<ShaderInstance>(unused, Missing::Unused);
    }
    volumeLeft = findShaderInstance<VolMeterShader>("volumenter_instance_left", Missing::StepSkipped);
    volumeRight = findShaderInstance<VolMeterShader>("volumenter_instance_right", Missing::StepSkipped);
}

// Both poles show the one shader-waved cloth.
void ArenaEffect::findFlagResources() {
    flagCloth = std::make_unique<FlagMesh>(1.0f, 0.5f, 64, 64);
    flagPole1 = findNode(arenaScene, "FlagPole1");
    flagPole2 = findNode(arenaScene, "FlagPole2");
    shieldDecal = textureNamed("ShieldDecal", Missing::StepSkipped);
    shaderNamed("texture", Missing::Unused);
    flagShader = shaderNamed("flag", Missing::StepSkipped);
}

void ArenaEffect::findCameras() {
    for (int i = 0; i < ArenaCameraTable::cameraCount; ++i) {
        const char* name = ArenaCameraTable::cameraNames[i];
        // Each camera keeps its place from the table, so a missing one leaves a null slot rather
        // than shifting the others. Without the arena all slots are null and no camera is
        // reported.
        cameras[i] = arenaScene ? arenaScene->getCamera(name) : nullptr;
        if (arenaScene) checkResource(cameras[i], "camera", name, Missing::StepSkipped);
    }
}

// The balloon, the first jet and the hovering screen are animated at the
// times the tracks give them instead of the frame time.
void ArenaEffect::attachTimes() {
    // The nodes are given the addresses of members that draw rewrites each frame, so this effect
    // must stay in place for as long as the nodes use them.
    if (balloon) balloon->setTimeSource(&balloonTime);
    if (SceneNode* lead = arenaScene ? arenaScene->getNode("Jet1") : nullptr) lead->setTimeSource(&jetTime);
    if (SceneNode* screen = findNode(arenaScene, "Hoverscreen")) screen->setTimeSource(&screenTime);
}

void ArenaEffect::findPlumeResources() {
    streamShader = shaderNamed("particlesprite_stream", Missing::StepSkipped);
    particleTexture = textureNamed("Particle.png", Missing::StepSkipped);
}

// The jet plumes fill the whole sphere, the engine plumes its upper half.
void ArenaEffect::buildPlumes() {
    // Each buffer is created, filled and then uploaded, since filling writes to arrays that exist
    // only after create. The jets get 16 x 16 = 256 particles, the engines 8 x 8 = 64.
    jetParticles = std::make_unique<ParticleBuffer>();
    jetParticles->create(16, 16, true);
    fillPlume(*jetParticles, 2.0 * std::numbers::pi);
    jetParticles->upload();
    engineParticles = std::make_unique<ParticleBuffer>();
    engineParticles->create(8, 8, true);
    fillPlume(*engineParticles, std::numbers::pi);
    engineParticles->upload();
}

// The jets are drawn by the effect, five times with the first jet's mesh,
// not by the scene.
void ArenaEffect::findJets() {
    for (int i = 0; i < jetCount; ++i) {
        // Node names count from 1, so jets[0] is Jet1, the lead that supplies the mesh and the
        // plume direction.
        jets[i] = findNode(arenaScene, "Jet" + std::to_string(i + 1));
        if (jets[i]) jets[i]->setVisible(false, false);
    }
}

// The arena is found before the steps that search it, and the balloon before attachTimes, which
// would otherwise leave the balloon without its own time.
void ArenaEffect::init() {
    reset();
    findEffects();
    arenaScene = findObject("arena_scene");
    zeppelinScene = findObject("zeppelin_scene", Missing::Unused);
    balloon = findNode(arenaScene, "Ballong");
    findShaderInstances();
    findFlagResources();
    findCameras();
    attachTimes();
    bindTrackTable(trackNames, tracks);
    tankBody = findNode(arenaScene, "TankBody");
    findPlumeResources();
    buildPlumes();
    findJets();
    engineLeft = findNode(arenaScene, "EngineLeft");
    engineRight = findNode(arenaScene, "EngineRight");
}

// Channel offsets 0 and 1 of the music: left and right.
void ArenaEffect::updateMeters() {
    // Without a timer the spectra keep their last contents, and the levels still step on them.
    if (VKNDemosys::timer) {
        VKNDemosys::timer->getSpectrum(0, MeterLevel::spectrumSize, spectrumLeft.data());
        VKNDemosys::timer->getSpectrum(1, MeterLevel::spectrumSize, spectrumRight.data());
    }
    const float left = levelLeft.step(spectrumLeft.data());
    const float right = levelRight.step(spectrumRight.data());
    // The level becomes the red component of an instance shared by both meters on that side, so
    // one call updates the pair.
    if (volumeLeft) volumeLeft->setColor(left, 0.0f, 0.0f, 1.0f);
    if (volumeRight) volumeRight->setColor(right, 0.0f, 0.0f, 1.0f);
}

void ArenaEffect::updateHoverScreen(int32_t time) {
    if (!hoverScreen) return;
    // The offset belongs to the shared instance, so it has to be set before drawScene draws the
    // nodes that use it.
    hoverScreen->setOffsetU(0.0f);
    hoverScreen->setOffsetV(hoverScreenOffsetV(time));
}

SceneNode* ArenaEffect::riderNode(ArenaCameraTable::Rider rider) const {
    switch (rider) {
    case ArenaCameraTable::Rider::Tank: return tankBody;
    case ArenaCameraTable::Rider::Jet: return jets[0];
    case ArenaCameraTable::Rider::Droid:
        // Asked for anew on each call, with the empty list checked first because front() needs at
        // least one element.
        return formations && !formations->getDroids().empty() ? formations->getDroids().front() : nullptr;
    case ArenaCameraTable::Rider::Balloon: return balloon;
    }
    return nullptr;
}

// Multiplies the chosen camera onto the frame's model-view matrix.
void ArenaEffect::applyCamera(int32_t time) const {
    const ArenaCameraTable::Shot shot = ArenaCameraTable::select(tracks.sample(CamIndex, time));
    if (shot.kind == ArenaCameraTable::Kind::SceneCamera) {
        // select gives only indices 0..13 for this kind, so the array access stays in range. A
        // null camera leaves the view as it was.
        if (const Camera* camera = cameras[shot.camera]) camera->viewFromAnimation(tracks.sample(CamAnim, time));
    } else if (shot.kind == ArenaCameraTable::Kind::Attached) {
        // A rider that was not found is null, and the view again stays unchanged.
        if (const SceneNode* node = riderNode(shot.rider)) {
            Camera::viewFromNode(*node, {tracks.sample(CamPX, time), tracks.sample(CamPY, time), tracks.sample(CamPZ, time)},
                                 {tracks.sample(CamRX, time), tracks.sample(CamRY, time), tracks.sample(CamRZ, time)});
        }
    }
}

void ArenaEffect::drawFlag(const SceneNode* pole, int32_t time) const {
    if (!pole || !flagShader || !shieldDecal) return;
    // Only the pole's position is used; turning the pole does not turn its flag.
    const Vec3 p = pole->currentTranslation();
    const float wave = tracks.sample(FlagsWave, time);
    glPushMatrix();
    // The cloth is seen from both sides, so its back faces must not be culled.
    glDisable(GL_CULL_FACE);
    glTranslatef(p.x, p.y, p.z);
    glRotatef(flagTurn, 0.0f, 1.0f, 0.0f);
    // Applied after the rotation, so the offset runs along the turned axes, not the arena's.
    glTranslatef(flagOffset[0], flagOffset[1], flagOffset[2]);
    flagShader->use();
    // A track value of 25 reaches the program as 2.5.
    flagShader->setUniform1f("tel", wave / 10.0f);
    flagShader->setTexture0("texture", shieldDecal);
    flagShader->setUniform4f("color", 1.0f, 1.0f, 1.0f, 1.0f);
    flagCloth->draw();
    flagShader->unuse();
    glEnable(GL_CULL_FACE);
    glPopMatrix();
}

// The lit scene: every visible node by mesh group, and the flags on their poles.
void ArenaEffect::drawScene(int32_t time) {
    arenaScene->enableLights();
    arenaScene->drawByMesh();
    drawFlag(flagPole1, time);
    drawFlag(flagPole2, time);
    arenaScene->disableLights();
}

void ArenaEffect::drawEnginePlumes(int32_t time) const {
    if (!streamShader || !particleTexture) return;
    glEnable(GL_ALPHA_TEST);
    // Drops fragments with zero alpha, so the empty parts of a sprite do not write depth.
    glAlphaFunc(GL_GREATER, 0.0f);
    streamShader->use();
    engineParticles->setPointSize(enginePlumeSize);
    streamShader->setUniform3f("dir", 0.0f, enginePlumeRise, 0.0f);
    streamShader->setUniform1f("alpha", 1.0f);
    streamShader->setUniform1f("TimeCap", enginePlumeTimeCap);
    // One particle buffer serves both engines, moved by the matrix; a missing engine is passed
    // over and the other still gets its plume.
    for (const SceneNode* engine : {engineLeft, engineRight}) {
        if (!engine) continue;
        const Vec3 p = engine->currentTranslation();
        glPushMatrix();
        glTranslatef(p.x, p.y - enginePlumeDrop, p.z);
        // The shader's time runs at ten units a second: 1500 ms is 15.
        engineParticles->drawTexturedSprites(*streamShader, particleTexture, static_cast<float>(time) / 100.0f);
        glPopMatrix();
    }
    streamShader->unuse();
    glDisable(GL_ALPHA_TEST);
}

// All five jets with the first jet's mesh bound once.
void ArenaEffect::drawJets(int32_t time) const {
    const SceneNode* lead = jets[0];
    // The lead is needed for everything here: without Jet1 or its mesh, neither the other jets nor
    // any plumes are drawn.
    if (!lead || !lead->getMesh()) return;
    lead->getMesh()->enableArrays();
    for (SceneNode* jet : jets) {
        // Draws from the arrays bound above, so the lead's mesh is what each jet shows, placed by
        // that jet's own matrix.
        if (jet) jet->drawCurrent();
    }
    lead->getMesh()->disableArrays();
    // Called after the mesh arrays are released, and only from here, where jets[0] is known to be
    // present.
    drawJetPlumes(time);
}

// Every plume streams backwards along the first jet's x axis.
void ArenaEffect::drawJetPlumes(int32_t time) const {
    if (!streamShader || !particleTexture) return;
    const Matrix4& lead = jets[0]->getCurrentMatrix();
    const float alpha = tracks.sample(JetAlpha, time);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    for (const SceneNode* jet : jets) {
        if (!jet) continue;
        const Vec3 p = jet->currentTranslation();
        streamShader->use();
        glPushMatrix();
        glTranslatef(p.x, p.y, p.z);
        // The first three matrix elements are the lead's x axis. An unturned, unscaled lead gives
        // (-30, 0, 0), and the other jets use the same direction so that the formation's plumes
        // stay parallel.
        streamShader->setUniform3f("dir", lead[0] * jetPlumeLength, lead[1] * jetPlumeLength, lead[2] * jetPlumeLength);
        streamShader->setUniform1f("alpha", alpha);
        streamShader->setUniform1f("TimeCap", jetPlumeTimeCap);
        jetParticles->drawTexturedSprites(*streamShader, particleTexture, static_cast<float>(time) / 100.0f);
        glPopMatrix();
        streamShader->unuse();
    }
    glDisable(GL_ALPHA_TEST);
}

// The camera is not undone: effects drawn after the arena share its view.
void ArenaEffect::draw(int32_t time, int32_t delta) {
    // The effects called below could lead back to this one. The scope marks the draw as running
    // until it returns, and a nested call finds entered() false and stops there.
    const DrawCycleGuard::Scope scope(drawing, *this);
    if (!scope.entered() || !arenaScene) return;
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    const float jetAnimation = tracks.sample(JetAnim, time);
    const float balloonAnimation = tracks.sample(ZeppAnim, time);
    // The three times must be written before updateTransforms, because the nodes read them through
    // their time sources.
    balloonTime = balloonAnimation;
    // Wraps the time at 10: a track value of 3600 becomes 12 and then 2.
    screenTime = std::fmod(tracks.sample(HoverAnim, time) / 300.0f, 10.0f);
    jetTime = jetAnimation;
    // Everything that reads a node's current position, from the attached cameras to the plumes,
    // depends on this having run first.
    arenaScene->updateTransforms(0.0f);
    updateMeters();
    updateHoverScreen(time);
    applyCamera(time);
    // Drawn after the camera is applied, so it shares the view, and before the scene, so the arena
    // covers it.
    if (skybox) skybox->draw(0, 0);
    drawScene(time);
    if (bomber) bomber->draw(time, delta);
    // The shader cache hides the balloon from the scene pass, so it is drawn here, and only when
    // its track is not zero.
    if (balloonAnimation != 0.0f && balloon) balloon->drawTree(balloonAnimation, true, SceneNode::Solid, false);
    drawEnginePlumes(time);
    jetParticles->setPointSize(tracks.sample(JetPSize, time));
    // A jet time of zero or less hides the jets together with their plumes.
    if (jetAnimation > 0.0f) drawJets(time);
}
