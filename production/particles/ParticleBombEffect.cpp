/*
 * Turns seven sampled tracks into tank poses and tracer shots. init looks up the arena and its
 * parts and gives the arena the address of one float per part; draw then rewrites those floats,
 * asks the shot timer whether to fire and draws the dashes each barrel's slots return. Without an
 * arena, draw does nothing.
 */
#include "ParticleBombEffect.h"

#include "scene/Scene.h"
#include "scene/SceneNode.h"

#include <GL/glew.h>

namespace {

const char* const arenaName = "arena";
const char* const partNames[] = {"TankBody", "TankTurret", "TankBarrel", "TankBody2", "TankTurret2", "TankBarrel2"};
// The poses of the parts, in the order of partNames, then the shots.
const char* const trackNames[] = {"base.anim", "top.anim", "tube.anim", "base2.anim", "top2.anim", "tube2.anim",
                                  "boom"};
// Indices of the two barrels in the part list.
constexpr int barrels[] = {2, 5};

}  // namespace

std::unique_ptr<Effect> ParticleBombEffect::clone() const { return std::make_unique<ParticleBombEffect>(); }

void ParticleBombEffect::declareTracks() { declareTrackTable(trackNames); }

void ParticleBombEffect::preDraw(int32_t) {}

void ParticleBombEffect::postDraw(int32_t) {}

void ParticleBombEffect::reset() {}

// A missing tank part only loses its pose (and, for a barrel, its tracers).
void ParticleBombEffect::init() {
    arena = objectNamed(arenaName);
    for (int i = 0; i < partCount; ++i) {
        parts[i] = findNode(arena, partNames[i]);
        animationTimes[i] = 0.0f;
        // The address is handed over, not the value, so poseTanks only has to write
        // animationTimes.
        if (arena) arena->setTimeSource(partNames[i], &animationTimes[i]);
    }
    bindTrackTable(trackNames, tracks);
    tracers = {};
}

void ParticleBombEffect::poseTanks(int32_t time) {
    // Relies on the pose tracks and the parts having the same order: i = 4 samples Top2Pose for
    // TankTurret2.
    for (int i = 0; i < partCount; ++i) animationTimes[i] = tracks.sample(BasePose + i, time);
}

void ParticleBombEffect::tracerStep(SceneNode* barrel, TracerSlots& slots, int32_t deltaMs, bool fire) const {
    if (!barrel) return;
    // Fired before the advance, so a new shot is already part of this frame's step.
    if (fire) slots.fire(barrel->getCurrentMatrix());
    for (const TracerSlots::Segment& dash : slots.advance(deltaMs)) {
        glLineWidth(tracerWidth);
        glBegin(GL_LINES);
        glVertex3f(dash.from.x, dash.from.y, dash.from.z);
        glVertex3f(dash.to.x, dash.to.y, dash.to.z);
        glEnd();
        glLineWidth(1.0f);
    }
}

void ParticleBombEffect::draw(int32_t time, int32_t delta) {
    if (!arena) return;
    poseTanks(time);
    boom = tracks.sample(Boom, time);
    // Asked once per draw and shared, so both barrels fire together and delta is counted once.
    const bool fire = shots.update(boom, delta);
    for (int tank = 0; tank < 2; ++tank) tracerStep(parts[barrels[tank]], tracers[tank], delta, fire);
}
