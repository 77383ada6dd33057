#include "CameraLensEffect.h"

#include "core/ScreenSettings.h"
#include "core/VKNDemosys.h"
#include "time/TrackInterpolate.h"

std::unique_ptr<Effect> CameraLensEffect::clone() const { return std::make_unique<CameraLensEffect>(); }

void CameraLensEffect::declareTracks() { declareTrack("track_fov"); }

// A track without keys would read 0 degrees and collapse the projection for
// the rest of the show, so it counts as missing.
void CameraLensEffect::init() {
    TrackInterpolate* track = getTrack("track_fov");
    fieldOfView = track && !track->getKeyframes().empty() ? track : nullptr;
    checkResource(fieldOfView, "track", "track_fov");
}

void CameraLensEffect::preDraw(int32_t time) {
    if (fieldOfView && VKNDemosys::screen) VKNDemosys::screen->fieldOfView = sample(fieldOfView, time);
}

void CameraLensEffect::draw(int32_t, int32_t) {}
