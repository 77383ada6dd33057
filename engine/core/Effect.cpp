#include "core/Effect.h"

#include "core/Log.h"
#include "core/VKNDemosys.h"
#include "resources/DataFBOPool.h"
#include "script/ParameterGroup.h"
#include "time/TrackInterpolate.h"
#include "time/TrackSet.h"

void Effect::preDraw(int32_t) {}

void Effect::draw(int32_t, int32_t) { Log() << "Fallback draw method! This should never happen!"; }

void Effect::postDraw(int32_t) {}

void Effect::init() {}

void Effect::reset() {}

void Effect::musicEvent() {
    Log() << "Fallback music event method called! This should never happen!";
}

std::unique_ptr<Effect> Effect::clone() const { return std::make_unique<Effect>(); }

void Effect::declareTracks() {}

void Effect::callMethod(const std::string&, const ParameterGroup&) {}

void Effect::declareTrack(const std::string& name) { declaredTracks.push_back(name); }

TrackInterpolate* Effect::getTrack(const std::string& name) const {
    return trackSet ? trackSet->getTrack(name) : nullptr;
}

std::string Effect::instanceName() const { return parameterGroup ? parameterGroup->getName() : std::string("effect"); }

namespace {

const char* consequenceText(int missing) {
    static const char* const texts[] = {"not drawn", "that part is skipped", "unused"};
    return texts[missing];
}

}  // namespace

bool Effect::checkResource(const void* resource, const std::string& kind, const std::string& name,
                           Missing missing) const {
    if (resource) return true;
    const std::string className = parameterGroup ? parameterGroup->get("class") : std::string("NULL");
    Log() << instanceName() << " (" << className << "): " << kind << " '" << name << "' not found, "
          << consequenceText(static_cast<int>(missing));
    return false;
}

FrameBufferObject* Effect::findFramebuffer(const std::string& parameter) const {
    const std::string name = parameterGroup->get(parameter);
    FrameBufferObject* fbo = VKNDemosys::fboPool->getFBO(name);
    checkResource(fbo, "framebuffer", name);
    return fbo;
}

float Effect::sample(const TrackInterpolate* track, int32_t time) {
    return track ? track->getValue(static_cast<uint32_t>(time)) : 0.0f;
}
