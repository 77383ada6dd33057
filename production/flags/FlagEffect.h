// FlagEffect: two waving logo flags on their poles before the turning sky
// box, seen along a camera path. The flags are cloths animated on the
// processor (WavingFlag), the second one waving differently from the first;
// the sky box is the script's "skybox" instance, turned and lifted by tracks.
//
// Tracks: "cam.anim" (the fraction 0..1 along the "flaganim" path; keep it
// below 1, where the path ends), "flag.wave" (the cloth's wave time),
// "sky.rot" (degrees about y), "sky.ty" (the sky's height).
#pragma once

#include "core/DrawCycleGuard.h"
#include "core/Effect.h"
#include "scene/Material.h"

#include <array>
#include <cstdint>
#include <memory>

class Animation;
class CameraPath;
class Shader;
class Texture;
class WavingFlag;

class FlagEffect : public Effect {
public:
    FlagEffect();
    ~FlagEffect() override;

    void draw(int32_t time, int32_t delta) override;
    void init() override;
    void reset() override;
    void musicEvent() override;
    std::unique_ptr<Effect> clone() const override;
    void declareTracks() override;

private:
    enum TrackIndex { CamAnim, FlagWave, SkyRot, SkyTy, TrackCount };

    void buildFlags();
    void resolveResources();
    void drawSky(int32_t time) const;
    void drawFlags(int32_t time);

    Effect* skybox = nullptr;
    DrawCycleGuard drawing;
    Texture* logo = nullptr;
    Texture* background = nullptr;
    std::array<std::unique_ptr<WavingFlag>, 2> flags;
    Shader* flagShader = nullptr;
    Material material;
    Animation* flagAnimation = nullptr;
    std::unique_ptr<CameraPath> camera;
    TrackTable<TrackCount> tracks;
};
