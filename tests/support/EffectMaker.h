// EffectMaker: gives an effect what the demo system gives it before its init:
// a parameter group named after the instance, with "class" and the settings,
// its declared tracks, and a track set of the same name holding the keys. The
// groups and track sets it made live as long as it does, so it must outlive
// the effects it prepared.
//
//   EffectMaker maker;
//   auto effect = std::make_unique<FadeEffect>();
//   maker.attach(*effect, "fade", "FadeEffect", {}, {{"alpha", {{0, 0.5f}}}});
//   effect->init();
#pragma once

#include "core/Effect.h"
#include "script/ParameterGroup.h"
#include "time/TrackInterpolate.h"
#include "time/TrackSet.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class EffectMaker {
public:
    // Track name -> keyframes (row, value), each with the given interpolation
    // (held until the next one unless said otherwise).
    using Keys = std::map<std::string, std::vector<std::pair<uint32_t, float>>>;
    using Settings = std::map<std::string, std::string>;

    void attach(Effect& effect, const std::string& instance, const std::string& className, const Settings& settings,
                const Keys& keys, Interpolation interpolation = Hold) {
        auto group = std::make_unique<ParameterGroup>(instance);
        group->set("class", className);
        for (const auto& [key, value] : settings) group->set(key, value);
        auto trackSet = std::make_unique<TrackSet>(instance);
        for (const auto& [name, frames] : keys) {
            auto track = std::make_unique<TrackInterpolate>(name);
            for (const auto& [row, value] : frames) track->addKeyframe({row, value, interpolation});
            trackSet->addTrack(std::move(track));
        }
        effect.setParameterGroup(group.get());
        effect.declareTracks();
        effect.setTrackSet(trackSet.get());
        groups.push_back(std::move(group));
        trackSets.push_back(std::move(trackSet));
    }

private:
    std::vector<std::unique_ptr<ParameterGroup>> groups;
    std::vector<std::unique_ptr<TrackSet>> trackSets;
};
