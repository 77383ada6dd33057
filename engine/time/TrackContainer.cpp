/*
 * Keeps one track set per instance name and turns the sets into draw calls. Sets enter through
 * addTrackSet, orderByPriority copies pointers to them into drawingOrder, and schedule and
 * validate walk that list alone, so a set under a new name is neither checked nor drawn until
 * orderByPriority has run again. The map owns the sets; drawingOrder and active only borrow them.
 */
#include "time/TrackContainer.h"

#include "core/Effect.h"
#include "core/Log.h"
#include "resources/FrameBufferObject.h"

#include <algorithm>

void TrackContainer::addTrackSet(std::unique_ptr<TrackSet> set) {
    set->setRowRate(rowRate);
    std::unique_ptr<TrackSet>& slot = sets[set->getName()];
    if (slot) {
        slot->takeOver(std::move(*set));
        // The new set dies when this function returns and its effect may already point to it, so
        // the effect is turned to the set that stays.
        if (Effect* effect = slot->getEffect()) effect->setTrackSet(slot.get());
    } else {
        slot = std::move(set);
    }
}

TrackSet* TrackContainer::getTrackSet(const std::string& instanceName) const {
    auto found = sets.find(instanceName);
    return found == sets.end() ? nullptr : found->second.get();
}

int TrackContainer::getSize() const {
    int size = 0;
    for (const auto& entry : sets) size += 1 + entry.second->getTrackCount();
    return size;
}

void TrackContainer::orderByPriority() {
    drawingOrder.clear();
    for (const auto& entry : sets) drawingOrder.push_back(entry.second.get());
    // Priorities are read through the pointers, so they follow each swap. Sets a, b, c with
    // priorities 7, -1, 3 end up as b, c, a and are renumbered 0, 1, 2.
    const auto priority = [this](size_t i) { return drawingOrder[i]->getStartStop().getPriority(); };
    for (size_t i = 0; i < drawingOrder.size(); ++i) {
        size_t m = i;
        for (size_t j = i + 1; j < drawingOrder.size(); ++j) {
            if (priority(j) < priority(m)) m = j;
        }
        std::swap(drawingOrder[i], drawingOrder[m]);
    }
    for (size_t i = 0; i < drawingOrder.size(); ++i) {
        drawingOrder[i]->getStartStop().setPriority(static_cast<int32_t>(i));
    }
}

bool TrackContainer::validate() const {
    Log() << "Validating StartStop track data.";
    for (const TrackSet* set : drawingOrder) {
        if (!set->getStartStop().validate()) {
            Log() << "--> StartStop Track : " << set->getName() << " has keyframe mismatch";
            return false;
        }
    }
    return true;
}

// Each set that becomes active must have its effect by now. The dummy start/stop track has no
// keyframes, so its set is not picked here.
void TrackContainer::schedule(uint32_t timeMs, uint32_t row, int32_t deltaMs) {
    active.clear();
    for (TrackSet* set : drawingOrder) {
        if (set->getStartStop().isActive(row)) active.push_back(set);
    }
    const auto time = static_cast<int32_t>(timeMs);
    for (TrackSet* set : active) set->getEffect()->preDraw(time);
    for (TrackSet* set : active) drawInTarget(*set->getEffect(), set->getStartStop().targetAt(row), time, deltaMs);
    for (TrackSet* set : active) set->getEffect()->postDraw(time);
}

// An instance whose start keyframe names a framebuffer object draws inside
// it; the object is then marked so the frame's end clears it for the next.
void TrackContainer::drawInTarget(Effect& effect, FrameBufferObject* target, int32_t timeMs, int32_t deltaMs) {
    if (!target) {
        effect.draw(timeMs, deltaMs);
        return;
    }
    target->bind();
    effect.draw(timeMs, deltaMs);
    target->unbind();
    target->setNeedsClear(true);
}

void TrackContainer::setRowRate(int rate) {
    rowRate = rate;
    for (auto& entry : sets) entry.second->setRowRate(rate);
}
