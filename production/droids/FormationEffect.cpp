/*
 * Draws a troop of cloned droids that morph between formations. init() clones the source droid
 * once and seeds the bobbing phases. Each draw then blends two formations chosen by tracks, adds
 * every droid's bob to its height, places the clones and draws the object in one go under a
 * rotation about the y axis.
 */
#include "FormationEffect.h"

#include "scene/Scene.h"
#include "scene/SceneNode.h"

#include <GL/glew.h>

#include <cmath>
#include <string>

namespace {

const char* const trackNames[] = {"from", "to", "duration", "rotate"};
const char* const sourceNodeName = "Droid";
const char* const cloneBaseName = "clonedroid";
constexpr float secondsPerMs = 0.001f;

}  // namespace

std::unique_ptr<Effect> FormationEffect::clone() const { return std::make_unique<FormationEffect>(); }

void FormationEffect::declareTracks() { declareTrackTable(trackNames); }

void FormationEffect::reset() {}

// The source subtree is hidden; the clones join the object's mesh groups.
bool FormationEffect::cloneDroids() {
    SceneNode* source = findNode(droidObject, sourceNodeName, Missing::NotDrawn);
    if (!source) return false;
    droids.clear();
    for (int i = 0; i < FormationSet::droidCount; ++i) {
        droids.push_back(droidObject->cloneSubtree(*source, cloneBaseName + std::to_string(i), nullptr));
    }
    source->setVisible(false, true);
    // Bounds and mesh groups are rebuilt only after all clones exist, so that both take them in.
    droidObject->computeBounds();
    droidObject->buildMeshGroups();
    // Droids behind or beside the camera are skipped: their programs (lit
    // and visor) place vertices as the matrices do.
    droidObject->setCullsOutsideView(true);
    return true;
}

void FormationEffect::init() {
    reset();
    droidObject = findObject("droid");
    // The clones are made only once: a repeated init finds the list filled and keeps them. If the
    // source node is missing the object is dropped, which turns draw() into a no-op.
    if (droidObject && droids.empty() && !cloneDroids()) droidObject = nullptr;
    bindTrackTable(trackNames, tracks);
    phases = FormationSet::seededPhases(phaseSeed);
}

void FormationEffect::placeDroids(int32_t time, int32_t delta) {
    const int from = FormationSet::formationNumber(tracks.sample(From, time));
    const int to = FormationSet::formationNumber(tracks.sample(To, time));
    // Only the fraction drives the blend: 2.25 gives 0.25, and a whole number such as 1.0 starts
    // again at 0.
    const float u = std::fmod(tracks.sample(Duration, time), 1.0f);
    formations.morph(from, to, u);
    for (size_t i = 0; i < droids.size(); ++i) {
        const FormationSet::Slot& slot = formations.current(static_cast<int>(i));
        const float y = slot.position.y + FormationSet::bobOffset(phases[i], bob);
        droids[i]->setRotation(slot.rotation.x, slot.rotation.y, slot.rotation.z, true);
        droids[i]->setPosition(slot.position.x, y, slot.position.z, true);
    }
    // The bob clock adds up frame deltas in seconds, 20 ms adding 0.02, and does not follow the
    // demo time, so a jump in time alone leaves the bobbing where it was.
    bob += static_cast<float>(delta) * secondsPerMs;
}

// The rotation is not undone: effects later in the frame see it.
void FormationEffect::draw(int32_t time, int32_t delta) {
    if (!droidObject) return;
    glEnable(GL_DEPTH_TEST);
    placeDroids(time, delta);
    // Applied before the draw so the whole formation turns about the origin of the current matrix,
    // not each droid about itself.
    glRotatef(tracks.sample(Rotate, time), 0.0f, 1.0f, 0.0f);
    droidObject->drawByMesh();
}
