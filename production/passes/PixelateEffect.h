// PixelateEffect: an off-screen rendering as a mosaic of blocks; the track
// "pixel_size" goes to the shader as "num_pixels" (the production's shader
// makes that many blocks across and down). Leaves face culling on.
#pragma once

#include "core/Effect.h"

#include <cstdint>
#include <memory>

class FrameBufferObject;
class Shader;

class PixelateEffect : public Effect {
public:
    void draw(int32_t time, int32_t delta) override;
    void init() override;
    std::unique_ptr<Effect> clone() const override;
    void declareTracks() override;

private:
    enum TrackIndex { PixelSize, TrackCount };

    Shader* shader = nullptr;
    FrameBufferObject* source = nullptr;
    TrackTable<TrackCount> tracks;
};
