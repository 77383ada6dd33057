// CrossfadeEffect: two off-screen renderings mixed into the current target
// through a shader, with the weights of the two pictures on keyframe tracks
// ("factor1", "factor2"), so the script fades from one scene to another.
// Depth test, culling and blending stay as the frame has them.
#pragma once

#include "core/Effect.h"

#include <cstdint>
#include <memory>

class FrameBufferObject;
class Shader;

class CrossfadeEffect : public Effect {
public:
    void draw(int32_t time, int32_t delta) override;
    void init() override;
    std::unique_ptr<Effect> clone() const override;
    void declareTracks() override;

private:
    enum TrackIndex { Factor1, Factor2, TrackCount };

    Shader* shader = nullptr;
    FrameBufferObject* buffer1 = nullptr;
    FrameBufferObject* buffer2 = nullptr;
    TrackTable<TrackCount> tracks;
};
