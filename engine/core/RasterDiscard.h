// RasterDiscard: drawing that runs every command but lights no pixel.
//
// Between begin() and end() primitives stop before the rasteriser and clears
// are ignored (GL_RASTERIZER_DISCARD), while everything else the commands do
// still happens: programs, uniforms, matrices, bound targets and viewports,
// buffer and texture uploads, and every query of state. What was in a target
// before stays there: a clear or a draw under the switch changes nothing.
//
// Only begin() and end() touch the switch. It is not an enable an effect sets
// or resets (the effects' own enables, attribute stacks, scissor and viewport
// leave it on), so the main loop asserts it once at the start of an undrawn
// frame and lifts it at the frame's end.
//
// The pre-roll of a rendered range runs its frames this way: the effects'
// state moves on as in a drawn frame, at a fraction of the cost.
#pragma once

#include <cstdint>

class RasterDiscard {
public:
    // OpenGL 3.0, or the transform feedback extension that brought the switch.
    static bool available();
    static void begin();
    static void end();
    // Between begin() and end(). The buffer draws of meshes and particles
    // (MeshBuffer, VBO, ParticleBuffer) are left out then: under the switch
    // they light nothing and change no state, yet their vertices would still
    // be transformed, most of an undrawn frame's cost.
    static bool isOn() { return on; }

    // The main loop's next count frames run every effect as a drawn frame
    // does but under the switch, and are not shown; a context without the
    // switch draws them.
    static void setUndrawnFrames(uint32_t count) { undrawnFrames = count; }
    // For the main loop at a frame's start: whether this frame is one of
    // them, counting it off.
    static bool takeUndrawnFrame();

private:
    static uint32_t undrawnFrames;
    static bool on;
};
