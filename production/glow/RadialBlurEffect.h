// RadialBlurEffect: a zoom blur of an off-screen picture, for hits and
// transitions. The picture in "offscreen" is smeared outwards from the centre
// in fifteen blended passes between "blurx" and "blury" and replaces what the
// current target held. "num_passes" sets how fast the passes fade.
#pragma once

#include "ZoomBlur.h"

#include "core/Effect.h"

#include <cstdint>
#include <memory>

class FrameBufferObject;
class Shader;

class RadialBlurEffect : public Effect {
public:
    void draw(int32_t time, int32_t delta) override;
    void init() override;
    void reset() override;
    std::unique_ptr<Effect> clone() const override;
    void declareTracks() override;

private:
    enum TrackIndex { NumPasses, TrackCount };

    void loadPicture() const;

    Shader* zoomBlendShader = nullptr;
    FrameBufferObject* offscreenFbo = nullptr;
    FrameBufferObject* blurXFbo = nullptr;
    FrameBufferObject* blurYFbo = nullptr;
    ZoomBlur blur;
    TrackTable<TrackCount> tracks;
};
