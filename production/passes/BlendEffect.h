// BlendEffect: two off-screen renderings combined through a shader with a
// fixed opacity from the script. The two framebuffer objects are chosen by
// the method "setBuffers(source, destination)", which the script calls on
// the instance (call = setBuffers(offscreen, offscreen2);). Until a call
// finds both, the effect draws nothing. Both inputs are cleared at the end of
// the frame they were blended in.
#pragma once

#include "core/Effect.h"

#include <cstdint>
#include <memory>

class FrameBufferObject;
class Shader;

class BlendEffect : public Effect {
public:
    void draw(int32_t time, int32_t delta) override;
    void init() override;
    void reset() override;
    std::unique_ptr<Effect> clone() const override;
    void callMethod(const std::string& methodName, const ParameterGroup& parameters) override;

    // The blend pass; nothing unless setBuffers found both inputs.
    void blend();

private:
    void setBuffers(const std::string& sourceName, const std::string& destinationName);
    void beginState() const;
    void endState() const;

    int enabled = 0;
    Shader* shader = nullptr;
    FrameBufferObject* source = nullptr;
    FrameBufferObject* destination = nullptr;
    float opacity = 1.0f;
};
