#include "core/Effect.h"

#include "time/TrackSet.h"

#include <iostream>

void Effect::preDraw(int32_t) {}

void Effect::draw(int32_t, int32_t) { std::cout << "Fallback draw method! This should never happen!" << std::endl; }

void Effect::postDraw(int32_t) {}

void Effect::init() {}

void Effect::reset() {}

void Effect::musicEvent() {
    std::cout << "Fallback music event method called! This should never happen!" << std::endl;
}

std::unique_ptr<Effect> Effect::clone() const { return std::make_unique<Effect>(); }

void Effect::declareTracks() {}

void Effect::declareTrack(const std::string& name) { declaredTracks.push_back(name); }

TrackInterpolate* Effect::getTrack(const std::string& name) const {
    return trackSet ? trackSet->getTrack(name) : nullptr;
}
