/*
 * Checks how instances are ordered, scheduled, validated and replaced. Sets built by makeSet() are
 * handed over to a container, and orderByPriority() must then fix the drawing order that
 * schedule() and validate() follow. Effects that log their calls show which instances ran and in
 * what order. Further tests cover replacing a set in place, the row rate and track lookup.
 */
#include "core/Effect.h"
#include "time/TrackContainer.h"

#include "../support/CaptureLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records every call the scheduler makes, in one log shared by all instances.
class RecordingEffect : public Effect {
public:
    // Holds a reference to the log, which must therefore outlive the effect.
    RecordingEffect(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void preDraw(int32_t time) override { log.push_back("pre " + name + " " + std::to_string(time)); }
    void draw(int32_t time, int32_t delta) override {
        log.push_back("draw " + name + " " + std::to_string(time) + " " + std::to_string(delta));
    }
    void postDraw(int32_t time) override { log.push_back("post " + name + " " + std::to_string(time)); }

private:
    std::string name;
    std::vector<std::string>& log;
};

// Puts a start-stop track with the given priority in place of the set's own, which would have
// priority -1 and no keyframes.
std::unique_ptr<TrackSet> makeSet(const std::string& name, int32_t priority,
                                  const std::vector<StartStopKeyframe>& keyframes = {}) {
    auto set = std::make_unique<TrackSet>(name);
    auto track = std::make_unique<TrackStartStop>(priority);
    for (const StartStopKeyframe& k : keyframes) track->addKeyframe(k);
    set->setStartStop(std::move(track));
    return set;
}

StartStopKeyframe start(uint32_t row, const std::string& target = "screen") {
    return {row, StartKeyframe, target, nullptr};
}
StartStopKeyframe stop(uint32_t row) { return {row, StopKeyframe, "screen", nullptr}; }

std::vector<std::string> namesOf(const std::vector<TrackSet*>& sets) {
    std::vector<std::string> names;
    for (const TrackSet* set : sets) names.push_back(set->getName());
    return names;
}

}  // namespace

struct OrderCase {
    std::vector<int32_t> priorities;  // of instances a, b, c, ... in that order
    std::vector<std::string> order;
};

class DrawingOrder : public testing::TestWithParam<OrderCase> {};

// Ties show that the sort is not stable: with priorities 1, 1, 0 the smallest, c, swaps places
// with a, which gives c, b, a.
TEST_P(DrawingOrder, SelectionSortByPriorityThenRenumber) {
    TrackContainer container;
    // Added in reverse so that name order, not insertion order, is the start.
    for (size_t i = GetParam().priorities.size(); i-- > 0;) {
        container.addTrackSet(makeSet(std::string(1, static_cast<char>('a' + i)), GetParam().priorities[i]));
    }
    container.orderByPriority();
    EXPECT_EQ(namesOf(container.getDrawingOrder()), GetParam().order);
    // Ordering also overwrites the priorities with the places 0, 1, 2 and so on, so the original
    // numbers are gone afterwards.
    for (size_t i = 0; i < container.getDrawingOrder().size(); ++i) {
        EXPECT_EQ(container.getDrawingOrder()[i]->getStartStop().getPriority(), static_cast<int32_t>(i));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawingOrder,
                         testing::Values(OrderCase{{1, 0, 1}, {"b", "a", "c"}}, OrderCase{{1, 1, 0}, {"c", "b", "a"}},
                                         OrderCase{{0, 0, 0}, {"a", "b", "c"}},
                                         OrderCase{{3, 1, 2, 0}, {"d", "b", "c", "a"}},
                                         // The swap moves a tie out of name order: c, b, a, d rather than c, a, b, d.
                                         OrderCase{{1, 1, 0, 1}, {"c", "b", "a", "d"}},
                                         OrderCase{{5, -1, 2}, {"b", "c", "a"}}, OrderCase{{}, {}}));

TEST(TrackContainer, ScheduleCallsPreDrawThenDrawThenPostDrawInDrawingOrder) {
    std::vector<std::string> log;
    RecordingEffect a("a", log), b("b", log), c("c", log), missing("missing", log);
    TrackContainer container;
    auto setA = makeSet("a", 2, {start(10), stop(20)});
    auto setB = makeSet("b", 0, {start(15, "glow"), stop(30)});
    auto setC = makeSet("c", 1, {start(40), stop(50)});
    // Has no start-stop track of its own: the default priority of -1 puts it first, and without
    // keyframes it is not drawn.
    auto setMissing = std::make_unique<TrackSet>("missing");
    setA->setEffect(&a);
    setB->setEffect(&b);
    setC->setEffect(&c);
    setMissing->setEffect(&missing);
    container.addTrackSet(std::move(setA));
    container.addTrackSet(std::move(setB));
    container.addTrackSet(std::move(setC));
    container.addTrackSet(std::move(setMissing));
    container.orderByPriority();
    EXPECT_EQ(namesOf(container.getDrawingOrder()), (std::vector<std::string>{"missing", "b", "c", "a"}));

    // Row 18 lies in a's 10 to 20 and b's 15 to 30. Each phase runs through both instances before
    // the next begins, so b's draw() can rely on a's preDraw().
    container.schedule(900, 18, 16);
    EXPECT_EQ(log, (std::vector<std::string>{"pre b 900", "pre a 900", "draw b 900 16", "draw a 900 16", "post b 900",
                                             "post a 900"}));
    EXPECT_EQ(namesOf(container.getActive()), (std::vector<std::string>{"b", "a"}));

    log.clear();
    // Row 35 falls between b's stop at 30 and c's start at 40, so the active list has to be
    // emptied, not left from the call before.
    container.schedule(1750, 35, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(container.getActive().empty());

    log.clear();
    // The stop row itself is still drawn: c stops at 50 and runs at row 50.
    container.schedule(2500, 50, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"pre c 2500", "draw c 2500 5", "post c 2500"}));
}

// Both late and early are bad, late for opening with a stop, early for a second start where a stop
// is due. Although late was added first, early comes first in drawing order, and the check ends
// there.
TEST(TrackContainer, ValidateNamesTheFirstBadInstanceInDrawingOrder) {
    TrackContainer container;
    container.addTrackSet(makeSet("good", 0, {start(1), stop(2)}));
    container.addTrackSet(makeSet("late", 2, {stop(4)}));
    container.addTrackSet(makeSet("early", 1, {start(3), start(5)}));
    container.orderByPriority();
    CaptureLog captured;
    EXPECT_FALSE(container.validate());
    EXPECT_EQ(captured.take(),
              "Validating StartStop track data.\n"
              "--> row = 5, row=5, type = 1\n"
              "--> PREVIOUS LINE IS CORRUPT BECAUSE IT'S NOT TAGGED AS A STOP KEYFRAME!\n"
              "--> StartStop Track : early has keyframe mismatch\n");
}

TEST(TrackContainer, ValidatePassesConsistentTracks) {
    TrackContainer container;
    // A last start without a stop is valid, and so is a set without keyframes.
    container.addTrackSet(makeSet("a", 0, {start(1), stop(2), start(7)}));
    container.addTrackSet(std::make_unique<TrackSet>("b"));
    container.orderByPriority();
    CaptureLog captured;
    EXPECT_TRUE(container.validate());
    EXPECT_EQ(captured.take(), "Validating StartStop track data.\n");
}

// A replaced set stays where the effect, the drawing order and the effect's
// cached track pointers point; only its keyframes change.
TEST(TrackContainer, ReplacingASetKeepsItInPlaceWithTheNewKeyframes) {
    std::vector<std::string> log;
    RecordingEffect effect("a", log);
    TrackContainer container;
    auto first = makeSet("a", 0, {start(1), stop(2)});
    first->setEffect(&effect);
    // The link goes both ways, set to effect and effect to set, and a replacement has to leave
    // both standing.
    effect.setTrackSet(first.get());
    auto alpha = std::make_unique<TrackInterpolate>("alpha");
    alpha->addKeyframe({0, 1.0f, Linear});
    first->addTrack(std::move(alpha));
    first->addTrack(std::make_unique<TrackInterpolate>("beta"));
    // The container owns the set from here on; this pointer stays usable because a set of the same
    // name is refilled, not exchanged.
    const TrackSet* kept = first.get();
    container.addTrackSet(std::move(first));
    container.addTrackSet(makeSet("b", 1));
    container.orderByPriority();
    const TrackInterpolate* cachedAlpha = effect.getTrack("alpha");

    // Covers three cases: alpha is missing from the new set, beta is in both and gamma is new.
    auto second = makeSet("a", 5, {start(7), stop(9)});
    auto beta = std::make_unique<TrackInterpolate>("beta");
    beta->addKeyframe({0, 2.0f, Linear});
    second->addTrack(std::move(beta));
    auto gamma = std::make_unique<TrackInterpolate>("gamma");
    gamma->addKeyframe({0, 3.0f, Linear});
    second->addTrack(std::move(gamma));
    container.addTrackSet(std::move(second));

    EXPECT_EQ(container.getTrackSet("a"), kept);
    EXPECT_EQ(effect.getTrackSet(), kept);
    EXPECT_EQ(kept->getEffect(), &effect);
    EXPECT_EQ(effect.getTrack("alpha"), cachedAlpha);
    // A track that the new set lacks is emptied, not deleted, so the cached pointer stays valid
    // and reads 0.
    EXPECT_FLOAT_EQ(cachedAlpha->getValue(0), 0.0f);
    EXPECT_FLOAT_EQ(effect.getTrack("beta")->getValue(0), 2.0f);
    EXPECT_FLOAT_EQ(effect.getTrack("gamma")->getValue(0), 3.0f);
    EXPECT_FALSE(kept->getStartStop().isActive(1));
    EXPECT_TRUE(kept->getStartStop().isActive(8));
    // Each instance counts one for its start-stop track plus its value tracks: four for a and one
    // for b.
    EXPECT_EQ(container.getSize(), 5);
    // The new priority 5 is taken over at once but moves nothing until the next ordering, where
    // b's 1 comes before it.
    EXPECT_EQ(namesOf(container.getDrawingOrder()), (std::vector<std::string>{"a", "b"}));
    container.orderByPriority();
    EXPECT_EQ(namesOf(container.getDrawingOrder()), (std::vector<std::string>{"b", "a"}));
}

// The rate has to reach tracks already there and tracks added later through the set. At 30 rows a
// second 500 ms is row 15, hence the value 15; at 20 it would be 10.
TEST(TrackContainer, ValueTracksSampleAtTheContainersRowRate) {
    TrackContainer container;
    auto set = std::make_unique<TrackSet>("a");
    auto early = std::make_unique<TrackInterpolate>("early");
    early->addKeyframe({0, 0, Linear});
    early->addKeyframe({30, 30, Linear});
    set->addTrack(std::move(early));
    TrackSet* kept = set.get();
    container.addTrackSet(std::move(set));
    container.setRowRate(30);
    auto late = std::make_unique<TrackInterpolate>("late");
    late->addKeyframe({0, 0, Linear});
    late->addKeyframe({30, 30, Linear});
    kept->addTrack(std::move(late));
    EXPECT_FLOAT_EQ(kept->getTrack("early")->getValue(500), 15.0f);
    EXPECT_FLOAT_EQ(kept->getTrack("late")->getValue(500), 15.0f);
    EXPECT_EQ(container.getSize(), 3);
}

// The earlier track can no longer be found by name, but it still counts.
TEST(TrackSet, LaterTrackOfTheSameNameWinsTheLookupButBothStayInOrder) {
    TrackSet set("a");
    auto first = std::make_unique<TrackInterpolate>("x");
    auto second = std::make_unique<TrackInterpolate>("x");
    TrackInterpolate* secondPointer = second.get();
    set.addTrack(std::move(first));
    set.addTrack(std::move(second));
    EXPECT_EQ(set.getTrack("x"), secondPointer);
    EXPECT_EQ(set.getTrackCount(), 2);
    EXPECT_EQ(set.getTrack("y"), nullptr);
    EXPECT_EQ(set.getStartStop().getPriority(), -1);
}

// Without a set the lookup gives null, just as for an unknown name, so an effect may ask before it
// is linked.
TEST(EffectTracks, GetTrackLooksUpTheEffectsSet) {
    Effect effect;
    EXPECT_EQ(effect.getTrack("alpha"), nullptr);
    TrackSet set("a");
    set.addTrack(std::make_unique<TrackInterpolate>("alpha"));
    effect.setTrackSet(&set);
    ASSERT_NE(effect.getTrack("alpha"), nullptr);
    EXPECT_EQ(effect.getTrack("alpha")->getName(), "alpha");
    EXPECT_EQ(effect.getTrack("beta"), nullptr);
}
