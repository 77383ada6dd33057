/*
 * Samples one keyframe track ahead of the frame's drawing and writes a bounded angle into the
 * shared screen settings. init() binds the track and re-arms the one-time report; preDraw() then
 * samples, passes the value through usableAngle() and stores the result, while draw() stays empty.
 */
#include "CameraLensEffect.h"

#include "core/Log.h"
#include "core/ScreenSettings.h"
#include "core/VKNDemosys.h"
#include "time/TrackInterpolate.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

const char* const trackNames[] = {"track_fov"};

}  // namespace

std::unique_ptr<Effect> CameraLensEffect::clone() const { return std::make_unique<CameraLensEffect>(); }

void CameraLensEffect::declareTracks() { declareTrackTable(trackNames); }

// The track is kept even without keys: keys that arrive while the demo runs
// land in it.
void CameraLensEffect::init() {
    bindTrackTable(trackNames, tracks);
    reportedAngle = false;
    const TrackInterpolate* fieldOfView = tracks.track(FieldOfView);
    if (checkResource(fieldOfView, "track", "track_fov") && fieldOfView->getKeyframes().empty()) {
        say("track 'track_fov' has no keys, the field of view is left as it is");
    }
}

float CameraLensEffect::usableAngle(float sampled, float current) {
    // NaN has to be caught before the clamp: comparisons with it are false, so neither bound would
    // take hold.
    if (std::isnan(sampled)) return current;
    return std::clamp(sampled, narrowest, widest);
}

// A track without keys would read 0 degrees and collapse the projection.
void CameraLensEffect::preDraw(int32_t time) {
    const TrackInterpolate* fieldOfView = tracks.track(FieldOfView);
    if (!fieldOfView || fieldOfView->getKeyframes().empty() || !VKNDemosys::screen) return;
    const float sampled = tracks.sample(FieldOfView, time);
    // A reference, so the assignment at the end changes the screen's own setting; until then it
    // holds the angle that a NaN sample falls back to.
    float& angle = VKNDemosys::screen->fieldOfView;
    const float usable = usableAngle(sampled, angle);
    // Holds for NaN too, which is unequal to everything. A sample of 200 becomes 179 and is
    // reported, while 50 passes unchanged.
    if (usable != sampled && !reportedAngle) {
        reportedAngle = true;
        std::ostringstream text;
        text << "track 'track_fov' reads " << sampled << " degrees, the field of view stays within " << narrowest
             << " to " << widest << " degrees";
        say(text.str());
    }
    angle = usable;
}

void CameraLensEffect::draw(int32_t, int32_t) {}

void CameraLensEffect::say(const std::string& text) const {
    Log() << instanceName() << " (CameraLensEffect): " << text;
}
