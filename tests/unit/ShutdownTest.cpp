// Shutdown's disposal order: nothing is destroyed while something that
// points to it still exists, and the log lines keep their order.
#include "../support/CaptureLog.h"
#include "core/DataEffectPool.h"
#include "core/ResourceLoader.h"
#include "core/VKNDemosys.h"
#include "script/ParameterCollection.h"
#include "script/ParameterGroup.h"
#include "time/Timer.h"
#include "time/TrackContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// What an effect sees of the demo system when it is destroyed.
struct DestructionView {
    // A copy of the text, so it can still be read after the probe and its group are gone.
    std::string groupClass;
    // Starts true so that the test also fails if the probe's destructor does not run before the
    // check.
    bool tracksAlive = true;
};

class DestructionProbe : public Effect {
public:
    explicit DestructionProbe(DestructionView& view) : view(view) {}
    ~DestructionProbe() override {
        // Reads through the raw group pointer, so the parameter group must still exist when the
        // effect dies.
        view.groupClass = parameterGroup->get("class");
        view.tracksAlive = VKNDemosys::tracks != nullptr;
    }

private:
    // The view is held by reference and must outlive the probe; the test declares it first.
    DestructionView& view;
};

}  // namespace

TEST(Shutdown, EffectsOutliveTheirTrackSetsAndParameterGroupsOutliveTheEffects) {
    ASSERT_TRUE(createDataPools());
    VKNDemosys::parameters = std::make_unique<ParameterCollection>();
    VKNDemosys::effects = std::make_unique<ParameterCollection>();
    auto group = std::make_unique<ParameterGroup>();
    group->set("class", "DestructionProbe");
    // Taken before the move below empties group; the object stays at the same address when the
    // collection takes over the unique_ptr.
    ParameterGroup* groupPointer = group.get();
    VKNDemosys::effects->add("probe", std::move(group));

    DestructionView view;
    auto probe = std::make_unique<DestructionProbe>(view);
    probe->setParameterGroup(groupPointer);
    auto set = std::make_unique<TrackSet>("probe");
    // Effect and track set point at each other through raw pointers, which is why their order of
    // destruction matters. Both links are made before the moves hand the objects to the pool and
    // the container.
    set->setEffect(probe.get());
    probe->setTrackSet(set.get());
    VKNDemosys::effectPool->add("probe", std::move(probe));
    VKNDemosys::tracks = std::make_unique<TrackContainer>();
    VKNDemosys::tracks->addTrackSet(std::move(set));
    VKNDemosys::timer = std::make_unique<Timer>(20);

    // Capturing starts after the set-up, so the text compared below holds just what deletePools
    // logs.
    CaptureLog log;
    ResourceLoader("demoscript.txt").deletePools();

    EXPECT_EQ(view.groupClass, "DestructionProbe");
    EXPECT_FALSE(view.tracksAlive);
    // The line for the tracks comes after those for the effect pool, although the probe must find
    // the tracks already gone. The log order is therefore fixed separately from the order of
    // destruction.
    EXPECT_EQ(log.text(),
              "[Deleting Pools]\ndelete VKNDemosys::parameters\ndelete VKNDemosys::effects\n"
              "delete VKNDemosys::data\n[Dispose animationPool]\n[Dispose binaryPool]\n[Dispose effectPool]\n"
              "[Dispose effectPool]\n[Dispose objectPool]\n[Dispose texturePool]\n"
              "delete VKNDemosys::tracks\ndelete VKNDemosys::timer\n");
    EXPECT_FALSE(VKNDemosys::data || VKNDemosys::effects || VKNDemosys::parameters || VKNDemosys::tracks ||
                 VKNDemosys::timer);
    EXPECT_EQ(VKNDemosys::effectPool, nullptr);
}
