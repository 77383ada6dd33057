// ParticleBombEffect: the two tanks of the arena aiming and firing. Seven
// tracks pose the tanks (body, turret and barrel of each through their nodes'
// animation times) and say when to fire ("boom"); each shot is a tracer dash
// flying out of the barrel, drawn as a thick line in whatever colour and
// state the arena left. The tanks themselves are drawn by the arena, which
// draws this effect inside its camera; it is never put on the timeline.
#pragma once

#include "ShotTimer.h"
#include "TracerSlots.h"

#include "core/Effect.h"

#include <array>
#include <cstdint>
#include <memory>

class Scene;
class SceneNode;

class ParticleBombEffect : public Effect {
public:
    void preDraw(int32_t time) override;
    void draw(int32_t time, int32_t delta) override;
    void postDraw(int32_t time) override;
    void init() override;
    void reset() override;
    std::unique_ptr<Effect> clone() const override;
    void declareTracks() override;

private:
    // The poses of the parts, in their order, then the shots.
    enum TrackIndex { BasePose, TopPose, TubePose, Base2Pose, Top2Pose, Tube2Pose, Boom, TrackCount };

    static constexpr int partCount = 6;
    static constexpr float tracerWidth = 6.0f;

    void poseTanks(int32_t time);
    void tracerStep(SceneNode* barrel, TracerSlots& slots, int32_t deltaMs, bool fire) const;

    Scene* arena = nullptr;
    // Body, turret and barrel of tank 1, then of tank 2.
    std::array<SceneNode*, partCount> parts{};
    std::array<float, partCount> animationTimes{};
    TrackTable<TrackCount> tracks;
    float boom = 0.0f;
    std::array<TracerSlots, 2> tracers;
    ShotTimer shots;
};
