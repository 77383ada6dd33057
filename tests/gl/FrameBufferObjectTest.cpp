// Offscreen targets on a real GL context: nesting through the bind stack,
// drawing a target's picture, the stack error messages and the pool.
#include "ScreenHarness.h"
#include "../support/CaptureLog.h"

#include "resources/DataFBOPool.h"
#include "resources/FrameBufferObject.h"
#include "resources/Texture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using Rgba = std::array<uint8_t, 4>;
const Rgba red{255, 0, 0, 255};
const Rgba green{0, 255, 0, 255};
const Rgba blue{0, 0, 255, 255};
const Rgba white{255, 255, 255, 255};
// Alpha is 0 here, unlike the other colours, so that a cleared target texel compares equal to it;
// opaque black would not.
const Rgba black{0, 0, 0, 0};

// A rectangle in normalised device coordinates, drawn with identity matrices.
void fillRect(float left, float bottom, float right, float top, const Rgba& colour) {
    // Loading identity into both matrices overwrites whatever the caller had and leaves the mode
    // at GL_MODELVIEW. Corners of -1 and 1 then reach the edges of the current viewport, whichever
    // target is bound.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4ub(colour[0], colour[1], colour[2], colour[3]);
    glBegin(GL_QUADS);
    glVertex2f(left, bottom);
    glVertex2f(right, bottom);
    glVertex2f(right, top);
    glVertex2f(left, top);
    glEnd();
}

// Reads the target's texture rather than a framebuffer, so it works after unbind() and leaves the
// framebuffer binding alone. Rows run bottom to top. A row of four-byte texels is always a
// multiple of 4 bytes, so the default pack alignment adds no padding. Texture 0 is bound
// afterwards.
std::vector<Rgba> texels(const FrameBufferObject& fbo) {
    std::vector<Rgba> pixels(static_cast<size_t>(fbo.getWidth() * fbo.getHeight()));
    glBindTexture(GL_TEXTURE_2D, fbo.getTexture()->getId());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return pixels;
}

// Row first, then column: texel (3, 3) of an 8 x 8 target is element 3 * 8 + 3 = 27. Each call
// fetches the whole picture, so loops over many texels should call texels() once instead.
Rgba texel(const FrameBufferObject& fbo, int x, int y) { return texels(fbo)[static_cast<size_t>(y * fbo.getWidth() + x)]; }

// Starts at -1 so that a query that writes nothing cannot pass for 0, the window's own
// framebuffer.
GLint boundFramebuffer() {
    GLint name = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &name);
    return name;
}

std::array<GLint, 4> viewport() {
    std::array<GLint, 4> box{};
    glGetIntegerv(GL_VIEWPORT, box.data());
    return box;
}

class FrameBuffers : public ScreenHarness {
protected:
    static constexpr int windowWidth = GLTestContext::width;
    static constexpr int windowHeight = GLTestContext::height;

    // The clear colour is set after the base set-up so that this value is the one in force. Its
    // zero alpha is what makes cleared texels equal to black.
    void SetUp() override {
        ScreenHarness::SetUp();
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    }

    // With alpha forced to 255 only the colour channels are compared, and black, whose alpha is 0,
    // can never match a result of this method.
    static Rgba screenPixel(int x, int y) {
        Rgba rgba = pixel(x, y);
        rgba[3] = 255;  // the window may have no alpha channel
        return rgba;
    }
};

TEST_F(FrameBuffers, CreatesACompleteTargetAndLeavesTheScreenBound) {
    FrameBufferObject fbo(32, 16, true, false);
    EXPECT_TRUE(fbo.isComplete());
    EXPECT_EQ(fbo.getStatus(), "Framebuffer is complete.");
    EXPECT_EQ(fbo.getTexture()->getWidth(), 32);
    EXPECT_EQ(fbo.getTexture()->getHeight(), 16);
    EXPECT_EQ(boundFramebuffer(), 0);
}

TEST_F(FrameBuffers, UnbindingTheLastTargetRestoresTheScreen) {
    FrameBufferObject fbo(32, 32, false, false);
    // A mode other than GL_MODELVIEW is chosen on purpose: the check below then shows that
    // unbind() switched the mode itself.
    glMatrixMode(GL_TEXTURE);
    fbo.bind();
    EXPECT_NE(boundFramebuffer(), 0);
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 32, 32}));
    fbo.unbind();

    EXPECT_EQ(boundFramebuffer(), 0);
    // The expected viewport and projection come from the fixture's screen object, not from the
    // values before bind(): unbinding the last target sets up the screen afresh.
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{screen.viewportX, screen.viewportY, screen.viewportWidth,
                                                screen.viewportHeight}));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    std::array<float, 16> projection{};
    glGetFloatv(GL_PROJECTION_MATRIX, projection.data());
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(projection[i], screen.projection[i]) << "element " << i;
}

// The sizes differ so that either half of a failed restore shows. With the inner viewport left in
// place the red quad would cover 8 x 8 of the outer's 32 x 32 texels; with the inner framebuffer
// left bound, the red would land in the inner target.
TEST_F(FrameBuffers, UnbindingAnInnerTargetRendersIntoTheOuterAtItsSize) {
    FrameBufferObject outer(32, 32, false, false);
    FrameBufferObject inner(8, 8, false, false);
    outer.bind();
    outer.clear();
    inner.bind();
    inner.clear();
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 8, 8}));
    inner.unbind();
    EXPECT_EQ(FrameBufferObject::stackDepth(), 1);
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 32, 32}));

    fillRect(-1.0f, -1.0f, 1.0f, 1.0f, red);
    outer.unbind();

    // Every texel of the outer target is red: it was bound again, with its own viewport.
    const std::vector<Rgba> pixels = texels(outer);
    // ASSERT stops at the first wrong texel instead of printing up to 1024 failures.
    for (size_t i = 0; i < pixels.size(); ++i) ASSERT_EQ(pixels[i], red) << "texel " << i;
    EXPECT_EQ(texel(inner, 0, 0), black) << "nothing was drawn into the inner target";
}

// Four colours, one to a quarter, reveal a flip on either axis. The 16 texels stretch over 256
// pixels, 16 to each, so the quarters meet at pixel 128 and the probes at 20 and 236 lie well
// inside them.
TEST_F(FrameBuffers, DrawFullscreenShowsTheTargetUprightOverTheViewport) {
    FrameBufferObject fbo(16, 16, false, false);
    fbo.bind();
    fbo.clear();
    fillRect(-1.0f, -1.0f, 0.0f, 0.0f, red);   // bottom left
    fillRect(0.0f, -1.0f, 1.0f, 0.0f, green);  // bottom right
    fillRect(-1.0f, 0.0f, 0.0f, 1.0f, blue);   // top left
    fillRect(0.0f, 0.0f, 1.0f, 1.0f, white);   // top right
    fbo.unbind();

    // unbind() has put the screen's viewport back, but the probes count in pixels of the whole
    // window, so the viewport is widened to it.
    glViewport(0, 0, windowWidth, windowHeight);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_TEXTURE);
    fbo.drawFullscreen();
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_TEXTURE) << "the matrix mode is restored";
    glMatrixMode(GL_MODELVIEW);

    EXPECT_EQ(screenPixel(20, 20), red);
    EXPECT_EQ(screenPixel(236, 20), green);
    EXPECT_EQ(screenPixel(20, 236), blue);
    EXPECT_EQ(screenPixel(236, 236), white);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

    // Blue now marks pixels that the smaller quad leaves alone. At scale 0.5 the quad spans pixels
    // 64 to 192, so (5, 5) keeps the background; unscaled it would be red. The top left quarter is
    // blue as well, which is why no probe looks there.
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    fbo.drawScaled(0.5f);
    EXPECT_EQ(screenPixel(5, 5), blue) << "outside the scaled quad";
    EXPECT_EQ(screenPixel(88, 80), red) << "the scaled quad's bottom left quarter";
    EXPECT_EQ(screenPixel(168, 176), white) << "the scaled quad's top right quarter";
}

TEST_F(FrameBuffers, UnbalancedUnbindsPrintStackErrorsAndKeepTheStack) {
    // The two targets differ in size and buffers, so the error text shows which is which.
    FrameBufferObject a(8, 8, false, false);
    FrameBufferObject b(8, 4, true, true);

    {
        CaptureLog log;
        a.unbind();
        EXPECT_EQ(log.text(), "FBO : *** STACK ERROR : Stack is already empty. Possible underflow ***\n");
    }

    a.bind();
    b.bind();
    {
        CaptureLog log;
        // Only the top of the stack may be unbound. The message names the top, b, first and then
        // the target that was asked for, a.
        a.unbind();
        EXPECT_EQ(log.text(),
                  "FBO : *** STACK ERROR : FrameBufferObject(8,4,COLOR_BUFFER,DEPTH_BUFFER,STENCIL_BUFFER) is not "
                  "FrameBufferObject(8,8,COLOR_BUFFER) ***\n");
    }
    EXPECT_EQ(FrameBufferObject::stackDepth(), 2);
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 8, 4})) << "b stays bound";

    // Unbinding in reverse order empties the stack, which shows that the refused call removed
    // nothing.
    b.unbind();
    a.unbind();
    EXPECT_EQ(FrameBufferObject::stackDepth(), 0);
    EXPECT_EQ(boundFramebuffer(), 0);
}

TEST_F(FrameBuffers, WarnsFromTheSeventeenthNestedBind) {
    FrameBufferObject fbo(4, 4, false, false);
    {
        CaptureLog log;
        // Binding one object repeatedly counts each time: the stack holds binds, not distinct
        // targets, so a single target is enough to reach the limit.
        for (int i = 0; i < 16; ++i) fbo.bind();
        EXPECT_EQ(log.text(), "");
    }
    {
        CaptureLog log;
        fbo.bind();
        EXPECT_EQ(log.text(), "FBO: Overflow? 17 in stack\n");
    }
    // The stack is shared by all targets, so each of the 17 binds needs its unbind, or the next
    // test would start with a filled stack.
    for (int i = 0; i < 17; ++i) fbo.unbind();
}

TEST_F(FrameBuffers, TraceLinesFollowBindClearAndUnbind) {
    FrameBufferObject fbo(4, 2, false, false);
    fbo.setTrace(true);
    CaptureLog log;
    fbo.bind();
    // GL picks the framebuffer's name at run time, so it is read while the target is bound and put
    // into the expected text. This target has only a colour buffer, hence clear() traces a colour
    // clear and nothing for depth or stencil.
    const std::string id = std::to_string(boundFramebuffer());
    fbo.clear();
    fbo.clearRenderBuffer();
    fbo.unbind();
    EXPECT_EQ(log.text(),
              "FBO Bind " + id + " - 0\n Binding : (" + id + ") FrameBufferObject(4,2,COLOR_BUFFER)\n" +
                  "FrameBufferObject::clear()\nFrameBufferObject::clearColorBuffer()\n" +
                  "FrameBufferObject::clearRenderBuffer()\nStack is empty, ok!\n");
}

TEST_F(FrameBuffers, IncompleteTargetReportsOnceAndThenDoesNothing) {
    // Capturing starts before the constructor because the report is printed there. A 0 x 0 texture
    // cannot be attached completely, which gives status 36054, GL's incomplete attachment code.
    CaptureLog creation;
    FrameBufferObject broken(0, 0, false, false);
    EXPECT_FALSE(broken.isComplete());
    EXPECT_EQ(broken.getStatus(), "Framebuffer incomplete attachment");
    EXPECT_EQ(creation.text(), "FBO Framebuffer incomplete attachment(36054) = false\n");

    glViewport(0, 0, windowWidth, windowHeight);
    // The window is painted green and the clear colour then changed. Had it stayed green, a stray
    // clear() on the screen would repaint the same colour and go unnoticed.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    CaptureLog use;
    broken.bind();
    broken.clear();
    broken.drawFullscreen();
    broken.unbind();
    EXPECT_EQ(use.text(), "");
    EXPECT_EQ(FrameBufferObject::stackDepth(), 0);
    EXPECT_EQ(screenPixel(128, 128), green) << "the screen was neither cleared nor drawn over";
}

TEST_F(FrameBuffers, DestroyingABoundTargetTakesItOffTheStack) {
    FrameBufferObject outer(8, 8, false, false);
    outer.bind();
    {
        // The inner target goes out of scope while still on top of the stack, so its destructor
        // has to remove the entry; the depth falls from 2 to 1.
        FrameBufferObject inner(4, 4, false, false);
        inner.bind();
        EXPECT_EQ(FrameBufferObject::stackDepth(), 2);
    }
    EXPECT_EQ(FrameBufferObject::stackDepth(), 1);
    outer.unbind();
}

class FramebufferPool : public FrameBuffers {};

TEST_F(FramebufferPool, ClearsOnlyTheTargetsDrawnInto) {
    DataFBOPool pool;
    pool.add("drawn", new FrameBufferObject(8, 8, true, false));
    pool.add("kept", new FrameBufferObject(8, 8, false, false));
    // Both targets are filled with red, so their contents start out equal and only the flag set
    // afterwards tells them apart.
    for (const char* name : {"drawn", "kept"}) {
        FrameBufferObject* fbo = pool.getFBO(name);
        fbo->bind();
        fillRect(-1.0f, -1.0f, 1.0f, 1.0f, red);
        fbo->unbind();
    }
    // The flag decides what clearUsed() empties, not the drawing itself: "kept" was drawn into as
    // well but stays red. Clearing also resets the flag, so a second call would skip the target.
    pool.getFBO("drawn")->setNeedsClear(true);

    pool.clearUsed();
    EXPECT_EQ(texel(*pool.getFBO("drawn"), 3, 3), black);
    EXPECT_FALSE(pool.getFBO("drawn")->needsClear());
    EXPECT_EQ(texel(*pool.getFBO("kept"), 3, 3), red);
}

TEST_F(FramebufferPool, LookupsAndDump) {
    DataFBOPool pool;
    pool.add("offscreen", new FrameBufferObject(64, 32, true, false));
    pool.add("blurx_fbo", new FrameBufferObject(16, 16, false, true));
    EXPECT_EQ(pool.getSize(), 2);

    {
        CaptureLog log;
        EXPECT_TRUE(pool.hasFBO("offscreen"));
        // Names are case-sensitive. hasFBO() is the quiet way to ask, whereas getFBO() logs a line
        // for an unknown name and returns null.
        EXPECT_FALSE(pool.hasFBO("Offscreen"));
        EXPECT_FALSE(pool.hasFBO("glow"));
        EXPECT_NE(pool.getFBO("offscreen"), nullptr);
        EXPECT_EQ(log.text(), "") << "found names and hasFBO are silent";
    }
    {
        CaptureLog log;
        EXPECT_EQ(pool.getFBO("glow"), nullptr);
        EXPECT_EQ(log.text(), "FrameBufferObject::getFBO(glow) cannot find the requested VBO\n");
    }

    // The dump is sorted by name, not by order of adding: blurx_fbo was added second but comes
    // first. The listed buffers follow the constructor's flags, depth before stencil.
    EXPECT_EQ(pool.toString(), "FBOPool {\n"
                               "  blurx_fbo = FrameBufferObject(16,16,COLOR_BUFFER,STENCIL_BUFFER)\n"
                               "  offscreen = FrameBufferObject(64,32,COLOR_BUFFER,DEPTH_BUFFER)\n"
                               "}\n");
}

}  // namespace
