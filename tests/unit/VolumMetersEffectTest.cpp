// The stadium's volume meters: bar scales from a known spectrum, the fall-off,
// and the bar group shown only while the effect draws.
#include "../support/CaptureLog.h"
#include "../support/EffectMaker.h"
#include "../support/FixedSpectrumTimer.h"
#include "../support/PoolGuard.h"
#include "crowd/ScaleVolumMeterShader.h"
#include "crowd/VolumMetersEffect.h"
#include "ProductionObjects.h"

#include "core/VKNDemosys.h"
#include "resources/DataObjectPool.h"
#include "scene/Scene.h"
#include "scene/SceneNode.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(VolumMetersEffect, ABarFallsFastFromAboveOneAndJumpsToALouderValue) {
    struct Case {
        float scale, value;
        int32_t delta;
        float expected;
    };
    const Case cases[] = {
        {3.0f, 0.5f, 20, 2.0f},  // falls by 0.05 per millisecond
        {0.8f, 0.5f, 20, 0.8f},  // at or below 1 it never falls
        {0.8f, 0.9f, 20, 0.9f},  // a louder value lifts it at once
        {1.0f, 0.2f, 20, 1.0f},
        {1.5f, 0.2f, 20, 0.5f},  // the fall may take it below 1
        {1.5f, 1.2f, 20, 1.2f},
        {2.0f, 0.0f, 0, 2.0f},   // a paused clock holds it
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(VolumMetersEffect::nextScale(c.scale, c.value, c.delta), c.expected)
            << c.scale << " " << c.value << " " << c.delta;
    }
}

class VolumMetersDraw : public testing::Test {
protected:
    void SetUp() override {
        VKNDemosys::objectPool = &objects;
        VKNDemosys::timer = std::make_unique<FixedSpectrumTimer>();
        clock().spectrum.assign(64, 0.0f);
    }
    void TearDown() override { VKNDemosys::timer.reset(); }

    FixedSpectrumTimer& clock() { return static_cast<FixedSpectrumTimer&>(*VKNDemosys::timer); }

    // An arena whose bars have their own meter instances, as the shader cache gives them.
    void addArena(const ArenaParts& parts) {
        objects.add("arena", loadObject(arenaObject(parts), scratch, "arena.obj"));
        for (int n = 0; n < parts.bars; ++n) {
            meters.push_back(std::make_unique<ScaleVolumMeterShader>(nullptr));
            objects.get("arena")->getNode("V" + std::to_string(n))->setShaderInstance(meters.back().get());
        }
    }

    VolumMetersEffect& makeEffect(float volsize) {
        effect = std::make_unique<VolumMetersEffect>();
        maker.attach(*effect, "meters", "VolumMetersEffect", {}, {{"volsize", {{0, volsize}}}});
        effect->init();
        return *effect;
    }

    float scale(int bar) const { return meters[bar]->getScale(); }
    bool visible(const std::string& node) { return objects.get("arena")->getNode(node)->isVisible(); }

    DataObjectPool objects;
    PoolGuard poolGuard;  // after the pool
    ScratchDirectory scratch;
    std::vector<std::unique_ptr<ScaleVolumMeterShader>> meters;
    EffectMaker maker;
    std::unique_ptr<VolumMetersEffect> effect;  // after the maker, which holds its group and tracks
};

TEST_F(VolumMetersDraw, BarIFollowsBinThreeITimesVolsizeAgainstItsPeak) {
    addArena({true, true, true, 25});
    VolumMetersEffect& meter = makeEffect(2.0f);
    ASSERT_EQ(meter.getDeclaredTracks(), std::vector<std::string>{"volsize"});

    // Every bin at its loudest: each bar jumps to volsize.
    clock().spectrum.assign(64, 0.5f);
    meter.draw(0, 20);
    for (int bar = 0; bar < 22; ++bar) EXPECT_FLOAT_EQ(scale(bar), 2.0f) << bar;
    // Bars past bin 63 keep their scale.
    for (int bar = 22; bar < 25; ++bar) EXPECT_FLOAT_EQ(scale(bar), 1.0f) << bar;

    // Bin b now at b / 63 of its peak: bar i reads 2 * 3i / 63, or what is left of 2
    // after falling for 10 ms.
    for (int b = 0; b < 64; ++b) clock().spectrum[b] = 0.5f * b / 63.0f;
    meter.draw(20, 10);
    for (int bar = 0; bar < 22; ++bar) {
        const float value = 2.0f * (3 * bar) / 63.0f;
        EXPECT_FLOAT_EQ(scale(bar), std::max(1.5f, value)) << bar;
    }
}

TEST_F(VolumMetersDraw, TheBarGroupShowsOnlyBetweenPreDrawAndPostDraw) {
    addArena({true, true, true, 4});
    VolumMetersEffect& meter = makeEffect(1.0f);
    EXPECT_FALSE(visible("Volumeters"));
    EXPECT_FALSE(visible("V3"));
    meter.preDraw(0);
    EXPECT_TRUE(visible("Volumeters"));
    EXPECT_TRUE(visible("V3"));
    meter.postDraw(0);
    EXPECT_FALSE(visible("V0"));
    EXPECT_TRUE(visible("Floor"));
}

TEST_F(VolumMetersDraw, WithoutTheBarGroupTheBarsStillMoveAndOneLineSaysSo) {
    ObjectBuilder arena;
    arena.node("V0");
    arena.node("V1");
    objects.add("arena", loadObject(arena.data, scratch, "bars.obj"));
    for (int n = 0; n < 2; ++n) {
        meters.push_back(std::make_unique<ScaleVolumMeterShader>(nullptr));
        objects.get("arena")->getNode("V" + std::to_string(n))->setShaderInstance(meters.back().get());
    }
    CaptureLog log;
    VolumMetersEffect& meter = makeEffect(3.0f);
    clock().spectrum.assign(64, 0.1f);
    meter.preDraw(0);
    meter.draw(0, 20);
    meter.postDraw(0);
    EXPECT_EQ(log.text(), "meters (VolumMetersEffect): node 'Volumeters' not found, that part is skipped\n");
    EXPECT_FLOAT_EQ(scale(1), 3.0f);
}

TEST_F(VolumMetersDraw, WithoutTheArenaNothingMoves) {
    CaptureLog log;
    VolumMetersEffect& meter = makeEffect(1.0f);
    meter.preDraw(0);
    meter.draw(0, 20);
    meter.postDraw(0);
    EXPECT_EQ(log.text(), "meters (VolumMetersEffect): 3D object 'arena' not found, not drawn\n");
}

}  // namespace
