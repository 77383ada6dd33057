// GL test helper: the pieces of GL state an effect may leave changed, read
// in one go, so a test can compare the state before and after a draw or
// check single switches:
//
//   const GLStateSnapshot before = GLStateSnapshot::take();
//   effect.draw(0, 16);
//   const GLStateSnapshot after = GLStateSnapshot::take();
//   EXPECT_EQ(after.modelviewDepth, before.modelviewDepth);
//   EXPECT_FALSE(after.enabled(GL_BLEND));
#pragma once

#include <GL/glew.h>

#include <array>
#include <map>

struct GLStateSnapshot {
    // The switches effects turn on and off.
    static constexpr std::array<GLenum, 8> switches = {GL_DEPTH_TEST, GL_CULL_FACE,  GL_BLEND,    GL_ALPHA_TEST,
                                                       GL_LIGHTING,   GL_COLOR_MATERIAL, GL_TEXTURE_2D, GL_FOG};

    std::map<GLenum, bool> on;
    GLint projectionDepth = 0;
    GLint modelviewDepth = 0;
    GLint matrixMode = 0;
    std::array<GLfloat, 16> projection{};
    GLint framebuffer = 0;
    GLint program = 0;
    GLint texture = 0;

    bool enabled(GLenum capability) const { return on.at(capability); }

    static GLStateSnapshot take() {
        GLStateSnapshot state;
        for (GLenum capability : switches) state.on[capability] = glIsEnabled(capability) == GL_TRUE;
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &state.projectionDepth);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &state.modelviewDepth);
        glGetIntegerv(GL_MATRIX_MODE, &state.matrixMode);
        glGetFloatv(GL_PROJECTION_MATRIX, state.projection.data());
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &state.framebuffer);
        glGetIntegerv(GL_CURRENT_PROGRAM, &state.program);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &state.texture);
        return state;
    }
};
