// ZeppelinEffect: the advertising balloon of the arena close up. Tracks place
// and turn the view ("pos_*", "rot_*"; the frame keeps that transform), turn
// the dusk sky box behind it ("skyrot") and scroll the balloon's LED screen
// ("ledscroll"). The balloon subtree is drawn at the origin, unrotated,
// whatever its visibility in the arena.
#pragma once

#include "core/DrawCycleGuard.h"
#include "core/Effect.h"

#include <cstdint>
#include <memory>

class RobotTransShader;
class Scene;
class SceneNode;
class Texture;

class ZeppelinEffect : public Effect {
public:
    void draw(int32_t time, int32_t delta) override;
    void init() override;
    void reset() override;
    std::unique_ptr<Effect> clone() const override;
    void declareTracks() override;

private:
    enum TrackIndex { LedScroll, PosX, PosY, PosZ, RotX, RotY, RotZ, SkyRot, TrackCount };

    void placeView(int32_t time) const;
    void drawSky(int32_t time) const;
    void drawBalloon() const;

    Scene* arena = nullptr;
    SceneNode* display = nullptr;
    SceneNode* balloon = nullptr;
    Texture* boxWest = nullptr;
    TrackTable<TrackCount> tracks;
    RobotTransShader* screen = nullptr;
    Effect* skybox = nullptr;
    DrawCycleGuard drawing;
};
