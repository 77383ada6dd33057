// Undrawn frames: under the rasterizer discard no clear or draw reaches a
// pixel, on the screen or in a target, while everything an effect reads back
// for its state still answers, and the effects' own state changes leave the
// switch on.
#include "ScreenHarness.h"
#include "../support/CaptureLog.h"

#include "core/Effect.h"
#include "core/RasterDiscard.h"
#include "particles/ParticleBuffer.h"
#include "render/MeshBuffer.h"
#include "resources/FrameBufferObject.h"
#include "resources/Shader.h"
#include "resources/Texture.h"
#include "time/TrackContainer.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

const RGBA blue{0, 0, 255, 255};

void fillViewport(float r, float g, float b) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(r, g, b);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
}

class GreenFill : public Effect {
public:
    void draw(int32_t, int32_t) override { fillViewport(0, 1, 0); }
};

std::vector<RGBA> texels(const Texture& texture) {
    std::vector<RGBA> pixels(static_cast<size_t>(texture.getWidth() * texture.getHeight()));
    glBindTexture(GL_TEXTURE_2D, texture.getId());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return pixels;
}

class RasterDiscardGL : public ScreenHarness {
protected:
    void SetUp() override {
        ScreenHarness::SetUp();
        ASSERT_TRUE(RasterDiscard::available()) << "the test context has no rasterizer discard";
        fillViewport(0, 0, 1);
    }
    void TearDown() override {
        RasterDiscard::end();
        ScreenHarness::TearDown();
    }
};

}  // namespace

TEST_F(RasterDiscardGL, ClearsAndDrawsLeaveTheScreenAsItWasUntilTheEnd) {
    RasterDiscard::begin();
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    fillViewport(0, 1, 0);
    EXPECT_EQ(pixel(128, 128), blue);
    RasterDiscard::end();
    fillViewport(0, 1, 0);
    EXPECT_EQ(pixel(128, 128), (RGBA{0, 255, 0, 255}));
}

// The scheduler draws an instance into its target and marks it, the frame's
// end clears it: under the switch the target keeps its picture, while the
// marks come and go as in a drawn frame.
TEST_F(RasterDiscardGL, ATargetKeepsItsPictureAndItsMarks) {
    FrameBufferObject fbo(32, 32, false, false);
    ASSERT_TRUE(fbo.isComplete());
    fbo.bind();
    fillViewport(1, 0, 0);
    fbo.unbind();
    GreenFill green;
    auto set = std::make_unique<TrackSet>("offscreen");
    set->getStartStop().addKeyframe({10, StartKeyframe, "offscreen", &fbo});
    set->getStartStop().addKeyframe({20, StopKeyframe, "screen", nullptr});
    set->setEffect(&green);
    TrackContainer container;
    container.addTrackSet(std::move(set));
    container.orderByPriority();

    RasterDiscard::begin();
    container.schedule(750, 15, 16);
    EXPECT_TRUE(fbo.needsClear());
    fbo.bind();
    fbo.clear();
    fbo.unbind();
    RasterDiscard::end();

    EXPECT_FALSE(fbo.needsClear());
    for (const RGBA& texel : texels(*fbo.getTexture())) ASSERT_EQ(texel, (RGBA{255, 0, 0, 255}));
}

// What the effects read back while they draw: the particle buffers' sizes
// (an empty one is dropped), a target's viewport, uploaded texels.
TEST_F(RasterDiscardGL, WhatEffectsReadBackStillAnswers) {
    RasterDiscard::begin();
    CaptureLog log;
    ParticleBuffer particles;
    ASSERT_TRUE(particles.create(4, 4, true));
    EXPECT_TRUE(particles.upload());
    EXPECT_EQ(log.text(), "");

    FrameBufferObject fbo(48, 16, false, false);
    fbo.bind();
    std::array<GLint, 4> box{};
    glGetIntegerv(GL_VIEWPORT, box.data());
    EXPECT_EQ(box, (std::array<GLint, 4>{0, 0, 48, 16}));
    fbo.unbind();

    Texture texture(2, 1, GL_RGBA, GL_RGBA);
    const std::array<uint8_t, 8> upload{1, 2, 3, 4, 5, 6, 7, 8};
    texture.bind();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 2, 1, GL_RGBA, GL_UNSIGNED_BYTE, upload.data());
    texture.unbind();
    EXPECT_EQ(texels(texture), (std::vector<RGBA>{{1, 2, 3, 4}, {5, 6, 7, 8}}));
    RasterDiscard::end();
}

// The buffer draws of meshes and particles are left out under the switch:
// they would light nothing, yet the driver would transform their vertices.
// Outside it they run (the primitives the vertex stage generated count them).
TEST_F(RasterDiscardGL, BufferDrawsAreLeftOutUnderTheSwitch) {
    Shader program;
    ASSERT_TRUE(program.compileVertex("void main() { gl_Position = gl_Vertex; }"));
    ASSERT_TRUE(program.compileFragment("void main() { gl_FragColor = vec4(1.0); }"));
    ASSERT_TRUE(program.link()) << program.getErrorLog();
    ParticleBuffer particles;
    ASSERT_TRUE(particles.create(4, 4, false));
    ASSERT_TRUE(particles.upload());
    MeshBuffer mesh;
    const float triangle[9] = {-1, -1, 0, 1, -1, 0, 0, 1, 0};
    mesh.createVertexBuffer(3, 3, 0, 0, triangle);
    const auto generated = [&](bool undrawn) {
        GLuint query = 0;
        glGenQueries(1, &query);
        if (undrawn) RasterDiscard::begin();
        glBeginQuery(GL_PRIMITIVES_GENERATED, query);
        program.use();
        particles.drawArrays(program);
        mesh.draw();
        program.unuse();
        glEndQuery(GL_PRIMITIVES_GENERATED);
        if (undrawn) RasterDiscard::end();
        GLuint count = 0;
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &count);
        glDeleteQueries(1, &query);
        return count;
    };
    EXPECT_EQ(generated(false), 17u) << "16 points and a triangle";
    EXPECT_EQ(generated(true), 0u);
    EXPECT_FALSE(RasterDiscard::isOn());
}

// An effect sets and restores its enables, scissor and viewport, and pushes
// and pops attributes: none of it lifts the switch.
TEST_F(RasterDiscardGL, TheEffectsOwnStateLeavesItOn) {
    RasterDiscard::begin();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 256, 256);
    glViewport(0, 0, 256, 256);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glPopAttrib();
    glDisable(GL_SCISSOR_TEST);
    FrameBufferObject fbo(16, 16, false, false);
    fbo.bind();
    fbo.unbind();
    EXPECT_TRUE(glIsEnabled(GL_RASTERIZER_DISCARD));
    fillViewport(0, 1, 0);
    EXPECT_EQ(pixel(128, 128), blue);
    RasterDiscard::end();
}
