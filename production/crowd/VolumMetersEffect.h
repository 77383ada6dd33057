// VolumMetersEffect: the stadium's volume meters jump with the music. Each bar
// node "V0", "V1", ... of the arena is stretched by its ScaleVolumMeterShader;
// bar i follows spectrum bin 3 i against that bin's loudest value so far,
// times the "volsize" track, and falls back quickly. The bar group
// "Volumeters" is shown only while this effect is active and drawing.
#pragma once

#include "SpectrumPeaks.h"

#include "core/Effect.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class Scene;
class SceneNode;
class ScaleVolumMeterShader;

class VolumMetersEffect : public Effect {
public:
    // A bar follows bin binsPerBar * i.
    static constexpr int binsPerBar = 3;

    void preDraw(int32_t time) override;
    void draw(int32_t time, int32_t delta) override;
    void postDraw(int32_t time) override;
    void init() override;
    void reset() override {}
    std::unique_ptr<Effect> clone() const override;
    void declareTracks() override;

    // A bar's next scale: above 1 it falls by 0.05 per millisecond, and a
    // louder value lifts it at once.
    static float nextScale(float scale, float value, int32_t delta);

private:
    enum TrackIndex { VolSize, TrackCount };

    void findBars();

    Scene* arena = nullptr;
    SceneNode* meterGroup = nullptr;
    // By bar number; none where the bar node has no meter instance.
    std::vector<ScaleVolumMeterShader*> bars;
    SpectrumPeaks peaks;
    std::array<float, SpectrumPeaks::bins> values{};
    TrackTable<TrackCount> tracks;
};
