/*
 * Supplies the default behaviour of an effect and the resource lookups its subclasses use. A
 * lookup by parameter reads the name from the parameter group and hands it to the lookup by name,
 * which asks the matching pool of VKNDemosys. The result passes through checkResource, which logs
 * a line when it is null, and is returned unchanged, so the caller still has to handle null. The
 * pools must therefore exist before the first lookup.
 */
#include "core/Effect.h"

#include "core/DataEffectPool.h"
#include "core/Log.h"
#include "core/VKNDemosys.h"
#include "render/ShaderCache.h"
#include "resources/DataFBOPool.h"
#include "resources/DataObjectPool.h"
#include "resources/DataShaderPool.h"
#include "resources/DataTexturePool.h"
#include "scene/Scene.h"
#include "script/ParameterGroup.h"
#include "time/TrackSet.h"

void Effect::preDraw(int32_t) {}

void Effect::draw(int32_t, int32_t) { Log() << "Fallback draw method! This should never happen!"; }

void Effect::postDraw(int32_t) {}

void Effect::init() {}

void Effect::reset() {}

void Effect::musicEvent() {
    Log() << "Fallback music event method called! This should never happen!";
}

// Yields a plain Effect, so a subclass that lacks its own clone would lose its class here and end
// up in the fallback draw.
std::unique_ptr<Effect> Effect::clone() const { return std::make_unique<Effect>(); }

void Effect::declareTracks() {}

void Effect::callMethod(const std::string&, const ParameterGroup&) {}

// Keeps the order of the calls and does not look for duplicates: a name declared twice is listed
// twice.
void Effect::declareTrack(const std::string& name) { declaredTracks.push_back(name); }

TrackInterpolate* Effect::getTrack(const std::string& name) const {
    return trackSet ? trackSet->getTrack(name) : nullptr;
}

std::string Effect::instanceName() const { return parameterGroup ? parameterGroup->getName() : std::string("effect"); }

// Works without a parameter group as well, and then gives "effect (NULL)".
std::string Effect::reportName() const {
    const std::string className = parameterGroup ? parameterGroup->get("class") : std::string("NULL");
    return instanceName() + " (" + className + ")";
}

namespace {

// Indexed by the numeric value of Missing, so the texts must keep the order of that enum:
// StepSkipped is 1 and reads "that part is skipped".
const char* consequenceText(int missing) {
    static const char* const texts[] = {"not drawn", "that part is skipped", "unused"};
    return texts[missing];
}

}  // namespace

bool Effect::checkResource(const void* resource, const std::string& kind, const std::string& name,
                           Missing missing) const {
    if (resource) return true;
    Log() << reportName() << ": " << kind << " '" << name << "' not found, "
          << consequenceText(static_cast<int>(missing));
    return false;
}

// Needs the parameter group to be set already, as do the three lookups after it.
Shader* Effect::findShader(const std::string& parameter, Missing missing) const {
    return shaderNamed(parameterGroup->get(parameter), missing);
}

Texture* Effect::findTexture(const std::string& parameter, Missing missing) const {
    return textureNamed(parameterGroup->get(parameter), missing);
}

Scene* Effect::findObject(const std::string& parameter, Missing missing) const {
    return objectNamed(parameterGroup->get(parameter), missing);
}

FrameBufferObject* Effect::findFramebuffer(const std::string& parameter, Missing missing) const {
    return framebufferNamed(parameterGroup->get(parameter), missing);
}

Shader* Effect::shaderNamed(const std::string& name, Missing missing, const char* kind) const {
    return reported(VKNDemosys::shaderPool->getShader(name), kind, name, missing);
}

Texture* Effect::textureNamed(const std::string& name, Missing missing) const {
    return reported(VKNDemosys::texturePool->getTexture(name), "texture", name, missing);
}

Scene* Effect::objectNamed(const std::string& name, Missing missing, const char* kind) const {
    return reported(VKNDemosys::objectPool->get(name), kind, name, missing);
}

FrameBufferObject* Effect::framebufferNamed(const std::string& name, Missing missing) const {
    return reported(VKNDemosys::fboPool->getFBO(name), "framebuffer", name, missing);
}

SceneNode* Effect::findNode(const Scene* scene, const std::string& name, Missing missing) const {
    return scene ? reported(scene->getNode(name), "node", name, missing) : nullptr;
}

Effect* Effect::otherInstance(const std::string& name) const {
    Effect* effect = VKNDemosys::effectPool->get(name);
    return effect == this ? nullptr : effect;
}

// Having no current cache and not finding the name both give null, so findShaderInstance reports
// them alike.
ShaderInstance* Effect::cachedShaderInstance(const std::string& name) {
    const ShaderCache* cache = ShaderCache::current();
    return cache ? cache->find(name) : nullptr;
}
