/*
 * Pushes edited keyframes into live tracks without replacing the track objects, since effects hold
 * pointers to them. The start/stop tracks of the edited side are all checked before the first
 * write, then each live set is filled by name and the drawing order is rebuilt from the new
 * priorities.
 */
#include "time/TrackUpdate.h"

#include "time/TrackContainer.h"

namespace {

std::vector<StartStopKeyframe> resolved(const TrackStartStop& track, const TrackStorage::TargetLookup& lookup) {
    std::vector<StartStopKeyframe> keyframes = track.getKeyframes();
    for (StartStopKeyframe& keyframe : keyframes) {
        // Stop keyframes never reach the lookup, and an empty lookup finds nothing, so both end
        // with no object and the target "screen".
        FrameBufferObject* object = keyframe.kind == StartKeyframe && lookup ? lookup(keyframe.target) : nullptr;
        keyframe.targetFbo = object;
        if (!object) keyframe.target = "screen";
    }
    return keyframes;
}

void copySet(const TrackSet* edited, TrackSet& live, const TrackStorage::TargetLookup& lookup) {
    TrackStartStop& startStop = live.getStartStop();
    startStop.replaceKeyframes(edited ? resolved(edited->getStartStop(), lookup) : std::vector<StartStopKeyframe>());
    startStop.setPriority(edited ? edited->getStartStop().getPriority() : -1);
    for (int i = 0; i < live.getTrackCount(); ++i) {
        TrackInterpolate& track = live.getTrackAt(i);
        // The live side drives the loop, so a value track without an edited counterpart is emptied
        // and not left with old keys.
        const TrackInterpolate* source = edited ? edited->getTrack(track.getName()) : nullptr;
        track.replaceKeyframes(source ? source->getKeyframes() : std::vector<InterpolateKeyframe>());
    }
}

}  // namespace

std::string TrackUpdate::layout(const TrackContainer& container) {
    std::string text;
    for (const auto& [name, set] : container.getSets()) {
        text += name + "\n";
        // The map sorts the track names, so declaration order does not affect the comparison.
        std::map<std::string, bool> tracks;
        for (int i = 0; i < set->getTrackCount(); ++i) tracks[set->getTrackAt(i).getName()] = true;
        for (const auto& [track, present] : tracks) text += name + ":" + track + "\n";
    }
    return text;
}

bool TrackUpdate::apply(const TrackContainer& edited, TrackContainer& live, const TrackStorage::TargetLookup& lookup) {
    for (const auto& [name, set] : edited.getSets()) {
        if (!set->getStartStop().validate()) return false;
    }
    for (const auto& [name, set] : live.getSets()) copySet(edited.getTrackSet(name), *set, lookup);
    live.orderByPriority();
    return true;
}
