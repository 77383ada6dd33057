// An effect's track table: the names are declared in the table's order,
// each binds to the track of its name in the instance's track set, or to
// none when the set lacks it, and the table reads each by its index (none
// reads 0). Also the name an instance's reports begin with.
#include "core/Effect.h"
#include "script/ParameterGroup.h"
#include "time/TrackInterpolate.h"
#include "time/TrackSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const trackNames[] = {"pos.x", "pos.y", "alpha", "start", "boom"};

class TableEffect : public Effect {
public:
    enum TrackIndex { PosX, PosY, Alpha, Start, Boom, TrackCount };

    void declareTracks() override { declareTrackTable(trackNames); }
    void init() override { bindTrackTable(trackNames, tracks); }

    TrackTable<TrackCount> tracks;
};

// "alpha" at 0.5, "boom" at 2 and "pos.x" at -3; no "pos.y" and no "start".
struct SomeTracks {
    SomeTracks() {
        const std::pair<const char*, float> values[] = {{"alpha", 0.5f}, {"boom", 2.0f}, {"pos.x", -3.0f}};
        for (const auto& [name, value] : values) {
            auto track = std::make_unique<TrackInterpolate>(name);
            track->addKeyframe({0, value, Hold});
            made.push_back(track.get());
            set.addTrack(std::move(track));
        }
    }
    TrackSet set{"table"};
    std::vector<TrackInterpolate*> made;
};

TEST(EffectTrackTable, DeclaresInTableOrderAndBindsByName) {
    TableEffect effect;
    effect.declareTracks();
    EXPECT_EQ(effect.getDeclaredTracks(), (std::vector<std::string>{"pos.x", "pos.y", "alpha", "start", "boom"}));

    SomeTracks some;
    effect.setTrackSet(&some.set);
    effect.init();
    EXPECT_EQ(effect.tracks.track(TableEffect::PosX), some.made[2]);
    EXPECT_EQ(effect.tracks.track(TableEffect::PosY), nullptr);
    EXPECT_EQ(effect.tracks.track(TableEffect::Alpha), some.made[0]);
    EXPECT_EQ(effect.tracks.track(TableEffect::Start), nullptr);
    EXPECT_EQ(effect.tracks.track(TableEffect::Boom), some.made[1]);
}

TEST(EffectTrackTable, SamplesByIndexAndAMissingTrackReadsZero) {
    TableEffect effect;
    SomeTracks some;
    effect.setTrackSet(&some.set);
    effect.init();
    const std::pair<TableEffect::TrackIndex, float> expected[] = {
        {TableEffect::PosX, -3.0f}, {TableEffect::PosY, 0.0f}, {TableEffect::Alpha, 0.5f},
        {TableEffect::Start, 0.0f}, {TableEffect::Boom, 2.0f},
    };
    for (const auto& [index, value] : expected) {
        EXPECT_EQ(effect.tracks.sample(index, 0), value) << trackNames[index];
        EXPECT_EQ(effect.tracks.sample(index, 5000), value) << trackNames[index];
    }
}

TEST(EffectTrackTable, WithoutATrackSetEveryTrackIsNone) {
    TableEffect effect;
    SomeTracks some;
    effect.setTrackSet(&some.set);
    effect.init();
    effect.setTrackSet(nullptr);
    effect.init();
    for (int index = 0; index < TableEffect::TrackCount; ++index) {
        EXPECT_EQ(effect.tracks.track(index), nullptr) << trackNames[index];
        EXPECT_EQ(effect.tracks.sample(index, 0), 0.0f) << trackNames[index];
    }
}

TEST(EffectReportName, InstanceAndClassOrTheirStandIns) {
    Effect effect;
    EXPECT_EQ(effect.reportName(), "effect (NULL)");
    ParameterGroup group("glow1");
    group.set("class", "GlowEffect");
    effect.setParameterGroup(&group);
    EXPECT_EQ(effect.reportName(), "glow1 (GlowEffect)");
}

}  // namespace
