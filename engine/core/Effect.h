// Effect: the contract every visual element of a production implements.
//
// The demo system clones a registered template per effect block, hands the
// clone its parameter group, lets it declare its tracks, gives it its track
// set, calls init once and then, while its start/stop track is active,
// preDraw / draw / postDraw every frame. A method call the script writes
// in the effect block reaches callMethod right after init.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FrameBufferObject;
class ParameterGroup;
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
    // The framebuffer the parameter names, reported as above when the pool
    // lacks it (then null).
    FrameBufferObject* findFramebuffer(const std::string& parameter) const;
    // A track the effect could not get reads as one without keys: 0.
    static float sample(const TrackInterpolate* track, int32_t time);

    ParameterGroup* parameterGroup = nullptr;
    std::vector<std::string> declaredTracks;
    TrackSet* trackSet = nullptr;
};
