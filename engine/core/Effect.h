// Effect: the contract every visual element of a production implements.
//
// The demo system clones a registered template per effect block, hands the
// clone its parameter group, lets it declare its tracks, gives it its track
// set, calls init once and then, while its start/stop track is active,
// preDraw / draw / postDraw every frame. A method call the script writes
// in the effect block reaches callMethod right after init.
//
// A minimal effect: its tracks are an enum and a names array in the same
// order, declared by declareTracks, bound at init and sampled by index (a
// track the timeline lacks reads 0). docs/writing-an-effect.md walks
// through a whole one, tools/new-effect.sh writes it.
//
//     class GlowEffect : public Effect {
//     public:
//         void draw(int32_t time, int32_t delta) override;
//         void init() override;
//         std::unique_ptr<Effect> clone() const override;
//         void declareTracks() override;
//
//     private:
//         enum TrackIndex { Radius, Strength, TrackCount };
//         TrackTable<TrackCount> tracks;
//     };
//
//     const char* const trackNames[] = {"radius", "strength"};
//
//     std::unique_ptr<Effect> GlowEffect::clone() const { return std::make_unique<GlowEffect>(); }
//     void GlowEffect::declareTracks() { declareTrackTable(trackNames); }
//     void GlowEffect::init() { bindTrackTable(trackNames, tracks); }
//     void GlowEffect::draw(int32_t time, int32_t) {
//         drawHalo(tracks.sample(Radius, time), tracks.sample(Strength, time));
//     }
#pragma once

#include "core/TrackTable.h"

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
    // An effect's tracks: names in the order the effect declares them, the
    // same order as its track enum. declareTracks declares the names, init
    // binds each to the table slot of its index.
    template <std::size_t N>
    void declareTrackTable(const char* const (&names)[N]) {
        for (const char* name : names) declareTrack(name);
    }
    template <std::size_t N>
    void bindTrackTable(const char* const (&names)[N], TrackTable<N>& tracks) const {
        for (std::size_t i = 0; i < N; ++i) tracks.bind(i, getTrack(names[i]));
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
