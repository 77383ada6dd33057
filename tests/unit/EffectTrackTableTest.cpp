// An effect's track table: the names are declared in the table's order,
// and each binds to the track of its name in the instance's track set, or
// to none when the set lacks it. Also the name an instance's reports begin with.
#include "core/Effect.h"
#include "script/ParameterGroup.h"
#include "time/TrackInterpolate.h"
#include "time/TrackSet.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const indexedNames[] = {"pos.x", "pos.y", "alpha"};

// Both kinds of table, the indexed one declared first.
class TableEffect : public Effect {
public:
    void declareTracks() override;
    void init() override;

    std::array<TrackInterpolate*, 3> indexed{};
    TrackInterpolate* start = nullptr;
    TrackInterpolate* boom = nullptr;

private:
    static const TrackBinding<TableEffect> memberTable[];
};

const Effect::TrackBinding<TableEffect> TableEffect::memberTable[] = {
    {"start", &TableEffect::start},
    {"boom", &TableEffect::boom},
};

void TableEffect::declareTracks() {
    declareTrackTable(indexedNames);
    declareTrackTable(memberTable);
}

void TableEffect::init() {
    bindTrackTable(indexedNames, indexed);
    bindTrackTable(memberTable);
}

TEST(EffectTrackTable, DeclaresInTableOrderAndBindsByName) {
    TableEffect effect;
    effect.declareTracks();
    EXPECT_EQ(effect.getDeclaredTracks(), (std::vector<std::string>{"pos.x", "pos.y", "alpha", "start", "boom"}));

    TrackSet set("table");
    std::vector<TrackInterpolate*> made;
    for (const char* name : {"alpha", "boom", "pos.x"}) {
        auto track = std::make_unique<TrackInterpolate>(name);
        made.push_back(track.get());
        set.addTrack(std::move(track));
    }
    effect.setTrackSet(&set);
    effect.init();
    EXPECT_EQ(effect.indexed[0], made[2]);
    EXPECT_EQ(effect.indexed[1], nullptr);
    EXPECT_EQ(effect.indexed[2], made[0]);
    EXPECT_EQ(effect.start, nullptr);
    EXPECT_EQ(effect.boom, made[1]);
}

TEST(EffectTrackTable, WithoutATrackSetEveryTrackIsNone) {
    TableEffect effect;
    TrackInterpolate stale("stale");
    effect.indexed.fill(&stale);
    effect.start = effect.boom = &stale;
    effect.init();
    for (TrackInterpolate* track : effect.indexed) EXPECT_EQ(track, nullptr);
    EXPECT_EQ(effect.start, nullptr);
    EXPECT_EQ(effect.boom, nullptr);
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
