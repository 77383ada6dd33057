// FormationEffect: 224 droids marching between formations. The droid model's
// "Droid" subtree is cloned 224 times ("clonedroid0" ...) into its own
// object; "from", "to" and "duration" morph them linearly between the side
// grid, the centred grid and the rings, each droid bobbing on its own seeded
// phase, and "rotate" turns the whole parade. The clones stay in the object,
// where other effects (the arena's droid camera) find them.
#pragma once

#include "FormationSet.h"

#include "core/Effect.h"

#include <cstdint>
#include <memory>
#include <vector>

class Scene;
class SceneNode;

class FormationEffect : public Effect {
public:
    static constexpr unsigned phaseSeed = 1234;

    void draw(int32_t time, int32_t delta) override;
    void init() override;
    void reset() override;
    std::unique_ptr<Effect> clone() const override;
    void declareTracks() override;

    // The clones in creation order (empty without the droid object or its "Droid").
    const std::vector<SceneNode*>& getDroids() const { return droids; }
    // Places every clone for the frame: the morph, the bob, then the bob clock advances.
    void placeDroids(int32_t time, int32_t delta);

private:
    enum TrackIndex { From, To, Duration, Rotate, TrackCount };

    bool cloneDroids();

    TrackTable<TrackCount> tracks;
    FormationSet formations;
    Scene* droidObject = nullptr;
    std::vector<SceneNode*> droids;
    std::vector<float> phases;
    float bob = 0.0f;
};
