#include "ZeppelinEffect.h"

#include "droids/RobotTransShader.h"

#include "scene/Scene.h"
#include "scene/SceneNode.h"

#include <GL/glew.h>

namespace {

const char* const trackNames[] = {"ledscroll", "pos_x", "pos_y", "pos_z", "rot_x", "rot_y", "rot_z", "skyrot"};
const char* const arenaName = "arena";
const char* const balloonName = "Ballong";
const char* const displayName = "Display";
const char* const boxWestName = "box_west";
const char* const screenName = "hover_screen_anim";
const char* const skyboxName = "skybox";

}  // namespace

std::unique_ptr<Effect> ZeppelinEffect::clone() const { return std::make_unique<ZeppelinEffect>(); }

void ZeppelinEffect::declareTracks() { declareTrackTable(trackNames); }

void ZeppelinEffect::reset() {}

// Only the arena is needed to draw at all; the balloon, its screen and the
// sky are each one step of the draw.
void ZeppelinEffect::init() {
    arena = objectNamed(arenaName);
    balloon = findNode(arena, balloonName);
    display = findNode(arena, displayName, Missing::Unused);
    boxWest = textureNamed(boxWestName, Missing::Unused);
    bindTrackTable(trackNames, tracks);
    screen = findShaderInstance<RobotTransShader>(screenName, Missing::StepSkipped, "scrolling shader instance");
    skybox = findEffect(skyboxName);
}

// No push: the effects after this one in the frame see the same view.
void ZeppelinEffect::placeView(int32_t time) const {
    glTranslatef(tracks.sample(PosX, time), tracks.sample(PosY, time), tracks.sample(PosZ, time));
    glRotatef(tracks.sample(RotX, time), 1.0f, 0.0f, 0.0f);
    glRotatef(tracks.sample(RotY, time), 0.0f, 1.0f, 0.0f);
    glRotatef(tracks.sample(RotZ, time), 0.0f, 0.0f, 1.0f);
}

void ZeppelinEffect::drawSky(int32_t time) const {
    if (!skybox) return;
    glPushMatrix();
    glRotatef(tracks.sample(SkyRot, time), 0.0f, 1.0f, 0.0f);
    skybox->draw(0, 0);
    glPopMatrix();
}

// The whole subtree unrotated at the origin, at animation time 0, hidden or not.
void ZeppelinEffect::drawBalloon() const {
    if (!balloon) return;
    balloon->setRotation(0.0f, 0.0f, 0.0f, true);
    balloon->setPosition(0.0f, 0.0f, 0.0f, true);
    balloon->drawTree(0.0f, true, 0, false);
}

void ZeppelinEffect::draw(int32_t time, int32_t) {
    const DrawCycleGuard::Scope scope(drawing, *this);
    if (!scope.entered() || !arena) return;
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    if (screen) screen->setOffsetU(tracks.sample(LedScroll, time));
    placeView(time);
    drawSky(time);
    drawBalloon();
    glDisable(GL_DEPTH_TEST);
}
