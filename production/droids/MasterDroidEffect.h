// MasterDroidEffect: the giant master droid with glowing red seams. The
// object "master_droid" is drawn lit at "zpos" along the view axis; its node
// "GlowingParts" is first rendered flat red into "blurx", zoom-blurred into
// "blury" and added on top, so the seams bleed light outwards.
#pragma once

#include "glow/ZoomBlur.h"

#include "core/Effect.h"

#include <cstdint>
#include <memory>

class FrameBufferObject;
class Scene;
class SceneNode;
class Shader;
class ShaderColor;

class MasterDroidEffect : public Effect {
public:
    void draw(int32_t time, int32_t delta) override;
    void init() override;
    void reset() override;
    std::unique_ptr<Effect> clone() const override;
    void declareTracks() override;

private:
    enum TrackIndex { ZPos, NumPasses, TrackCount };

    void renderGlowingParts(float zpos);
    void drawDroid(int32_t time, float zpos) const;
    void addGlow() const;

    TrackTable<TrackCount> tracks;
    Scene* droid = nullptr;
    ShaderColor* glowInstance = nullptr;
    SceneNode* glowingParts = nullptr;
    Shader* zoomBlendShader = nullptr;
    FrameBufferObject* blurXFbo = nullptr;
    FrameBufferObject* blurYFbo = nullptr;
    ZoomBlur blur;
};
