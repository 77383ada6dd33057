#include "scene/CameraPath.h"

#include "scene/Animation.h"
#include "scene/ViewCamera.h"

#include <algorithm>

void CameraPath::applyAt(double fraction) {
    if (!animation) return;
    place(std::clamp(fraction, 0.0, 1.0));
}

void CameraPath::applyAtTime(uint32_t timeMs) {
    if (!animation || timeMs < start.getTotal() || timeMs > end.getTotal()) return;
    const uint32_t span = end.getTotal() - start.getTotal();
    // A path of no length has only its end to show, which sampling rejects;
    // skipping it avoids dividing by zero.
    if (span == 0) return;
    place(double(timeMs - start.getTotal()) / double(span));
}

void CameraPath::place(double fraction) {
    animation->sample(fraction);
    ViewCamera& camera = ViewCamera::instance();
    camera.setPosition(animation->getPosition());
    camera.setPitch(animation->getFirstAngle());
    camera.setHeading(animation->getSecondAngle());
    camera.apply();
}
