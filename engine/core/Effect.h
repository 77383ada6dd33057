// Effect: the contract every visual element of a production implements.
//
// The demo system clones a registered template per effect block, hands the
// clone its parameter group, lets it declare its tracks, gives it its track
// set, calls init once and then, while its start/stop track is active,
// preDraw / draw / postDraw every frame. A method call the script writes
// in the effect block reaches callMethod right after init.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FrameBufferObject;
class ParameterGroup;
class Scene;
class SceneNode;
class Shader;
class ShaderInstance;
class Texture;
class TrackSet;
class TrackInterpolate;

class Effect {
public:
    Effect() = default;
    virtual ~Effect() = default;

    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    virtual void preDraw(int32_t time);
    virtual void draw(int32_t time, int32_t delta);
    virtual void postDraw(int32_t time);
    virtual void init();
    virtual void reset();
    virtual void musicEvent();
    // A fresh, default-constructed instance of the same class.
    virtual std::unique_ptr<Effect> clone() const;
    virtual void declareTracks();
    // A method the script calls on the instance after init (the block's
    // "call" setting); the arguments are under "p2", "p3", ... The base
    // class has no methods and ignores every call.
    virtual void callMethod(const std::string& methodName, const ParameterGroup& parameters);

    void declareTrack(const std::string& name);
    TrackInterpolate* getTrack(const std::string& name) const;

    void setParameterGroup(ParameterGroup* group) { parameterGroup = group; }
    ParameterGroup* getParameterGroup() const { return parameterGroup; }
    const std::vector<std::string>& getDeclaredTracks() const { return declaredTracks; }
    void setTrackSet(TrackSet* set) { trackSet = set; }
    TrackSet* getTrackSet() const { return trackSet; }

    // How the instance's reports begin: "<instance> (<class>)".
    std::string reportName() const;

protected:
    // What a missing resource costs the effect; it is named in the report.
    enum class Missing { NotDrawn, StepSkipped, Unused };

    // The instance's name in the script: its parameter group's name.
    std::string instanceName() const;
    // Reports, once and at init, a resource the pools lack:
    // "<instance> (<class>): <kind> '<name>' not found, <consequence>".
    // True when the resource is there.
    bool checkResource(const void* resource, const std::string& kind, const std::string& name,
                       Missing missing = Missing::NotDrawn) const;
    // The resource the parameter names, from its pool; reported as above
    // when the pool lacks it (then null). The framebuffer pool adds its own
    // line before the report.
    Shader* findShader(const std::string& parameter, Missing missing = Missing::NotDrawn) const;
    Texture* findTexture(const std::string& parameter, Missing missing = Missing::NotDrawn) const;
    Scene* findObject(const std::string& parameter, Missing missing = Missing::NotDrawn) const;
    FrameBufferObject* findFramebuffer(const std::string& parameter, Missing missing = Missing::NotDrawn) const;
    // The same for a name the effect fixes itself. A few effects call the
    // kind by another word in their reports ("shader program", "3D object").
    Shader* shaderNamed(const std::string& name, Missing missing = Missing::NotDrawn,
                        const char* kind = "shader") const;
    Texture* textureNamed(const std::string& name, Missing missing = Missing::NotDrawn) const;
    Scene* objectNamed(const std::string& name, Missing missing = Missing::NotDrawn,
                       const char* kind = "object") const;
    FrameBufferObject* framebufferNamed(const std::string& name, Missing missing = Missing::NotDrawn) const;
    // A node of the scene, reported as above when the scene lacks it. With
    // no scene there is no node, and nothing more to report.
    SceneNode* findNode(const Scene* scene, const std::string& name, Missing missing = Missing::StepSkipped) const;
    // Another instance of the script, of the class the effect draws it as;
    // reported as a skipped step when there is none. The instance itself
    // counts as missing: drawing itself would never end.
    template <class E = Effect>
    E* findEffect(const std::string& name) const {
        return reported(dynamic_cast<E*>(otherInstance(name)), "effect", name, Missing::StepSkipped);
    }
    // A shader instance of the current cache, of the class the effect uses.
    template <class T>
    T* findShaderInstance(const std::string& name, Missing missing, const char* kind = "shader instance") const {
        return reported(dynamic_cast<T*>(cachedShaderInstance(name)), kind, name, missing);
    }
    // A track the effect could not get reads as one without keys: 0.
    static float sample(const TrackInterpolate* track, int32_t time);

    // An effect's tracks as one table, in the order the effect declares
    // them: either names indexed by the effect's track enum, bound to an
    // array of the same size, or names with the member that holds each.
    // declareTracks declares the table, init binds it.
    template <class E>
    struct TrackBinding {
        const char* name;
        TrackInterpolate* E::*track;
    };
    template <std::size_t N>
    void declareTrackTable(const char* const (&names)[N]) {
        for (const char* name : names) declareTrack(name);
    }
    template <class E, std::size_t N>
    void declareTrackTable(const TrackBinding<E> (&table)[N]) {
        for (const TrackBinding<E>& binding : table) declareTrack(binding.name);
    }
    template <std::size_t N>
    void bindTrackTable(const char* const (&names)[N], std::array<TrackInterpolate*, N>& tracks) const {
        for (std::size_t i = 0; i < N; ++i) tracks[i] = getTrack(names[i]);
    }
    template <class E, std::size_t N>
    void bindTrackTable(const TrackBinding<E> (&table)[N]) {
        E& effect = static_cast<E&>(*this);
        for (const TrackBinding<E>& binding : table) effect.*binding.track = getTrack(binding.name);
    }

    ParameterGroup* parameterGroup = nullptr;
    std::vector<std::string> declaredTracks;
    TrackSet* trackSet = nullptr;

private:
    // The resource, after checkResource had its say.
    template <class T>
    T* reported(T* resource, const std::string& kind, const std::string& name, Missing missing) const {
        checkResource(resource, kind, name, missing);
        return resource;
    }
    Effect* otherInstance(const std::string& name) const;
    static ShaderInstance* cachedShaderInstance(const std::string& name);
};
