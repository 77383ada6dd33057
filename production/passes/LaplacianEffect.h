// LaplacianEffect: the "scanner" look. The edges of an off-screen rendering
// are found (shader "laplacian", drawn in red into a temporary target) and
// then thickened (shader "dilate") into the current target. Leaves face
// culling on; the temporary target is cleared at the end of the frame.
#pragma once

#include "core/Effect.h"

#include <cstdint>
#include <memory>

class FrameBufferObject;
class Shader;
class Texture;

class LaplacianEffect : public Effect {
public:
    void draw(int32_t time, int32_t delta) override;
    void init() override;
    std::unique_ptr<Effect> clone() const override;

private:
    void findEdges() const;
    void dilate() const;

    Shader* laplacian = nullptr;
    Shader* dilation = nullptr;
    FrameBufferObject* source = nullptr;
    FrameBufferObject* temporary = nullptr;
};
