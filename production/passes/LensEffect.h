// LensEffect: an off-screen rendering seen through a warping lens with a
// scrolling raster (shader "lens"); the tracks "depth", "multiplier" and
// "divider" shape the warp, and the raster scrolls with demo time. Leaves
// face culling on.
#pragma once

#include "core/Effect.h"

#include <cstdint>
#include <memory>

class FrameBufferObject;
class Shader;

class LensEffect : public Effect {
public:
    void draw(int32_t time, int32_t delta) override;
    void init() override;
    std::unique_ptr<Effect> clone() const override;
    void declareTracks() override;

private:
    enum TrackIndex { Depth, Multiplier, Divider, TrackCount };

    void setUniforms(int32_t time) const;

    Shader* shader = nullptr;
    FrameBufferObject* source = nullptr;
    TrackTable<TrackCount> tracks;
    float rasterScroll = 0.0f;
};
