/*
 * Feeds the HUD a spectrum the test controls and counts what lights up by reading pixels back. The
 * fixture puts its clock in VKNDemosys::timer and keeps a plain pointer to it, through which
 * drawFrame sets the levels for the next draw. A HUDEffect carries its meter levels from frame to
 * frame, so the decay tests keep one instance and depend on the number and order of frames.
 */
#include "hud/HUDEffect.h"

#include "GLStateSnapshot.h"
#include "GLTestContext.h"
#include "core/GLError.h"
#include "core/VKNDemosys.h"
#include "resources/FrameBufferObject.h"
#include "time/Timer.h"

#include <algorithm>
#include <cmath>

namespace {

// A clock whose spectrum is one value in every bin, per side.
class FlatSpectrum : public Timer {
public:
    FlatSpectrum() : Timer(20) {}
    void getSpectrum(int kind, int count, float* out) override {
        std::fill(out, out + count, kind == 0 ? left : kind == 1 ? right : 0.0f);
    }
    float left = 0.0f;
    float right = 0.0f;
};

// The bar meters' segments in the 256-pixel window: the display maps x to
// 0.981053 x and y to 1.56969 y. Bar 1 hangs from y = -0.34, bar 2 from
// -0.41, both 0.05 high; 64 segments over 1.59 from x = -0.88.
int segmentPixelX(int segment) {
    // The half segment aims at the middle, away from the edges: segment 0 samples column 19 and
    // segment 63 column 215.
    const float x = -0.88f + (static_cast<float>(segment) + 0.5f) * 1.59f / 64.0f;
    return static_cast<int>(std::floor((0.981053f * x + 1.0f) * 128.0f));
}

int pixelY(float hudY) { return static_cast<int>(std::floor((1.56969f * hudY + 1.0f) * 128.0f)); }

// Halfway down each bar: -0.34 - 0.025 = -0.365 falls in row 54, -0.41 - 0.025 = -0.435 in row 40.
const int barPixelY[] = {pixelY(-0.365f), pixelY(-0.435f)};

class HUDDraw : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        auto clock = std::make_unique<FlatSpectrum>();
        // Taken before the move, which empties clock. The timer owns the object, so spectrum is
        // valid until the timer is reset.
        spectrum = clock.get();
        VKNDemosys::timer = std::move(clock);
    }

    void TearDown() override { VKNDemosys::timer.reset(); }

    // Lit segments of a bar meter; the gap after each lit segment stays dark.
    static int litSegments(int bar) {
        int lit = 0;
        for (int segment = 0; segment < 64; ++segment) {
            const bool on = pixel(segmentPixelX(segment), barPixelY[bar])[0] > 100;
            if (segment % 2 == 1) {
                EXPECT_FALSE(on) << "gap " << segment << " of bar " << bar;
            } else if (on) {
                // Lit segments must run 0, 2, 4 without a hole, so the count alone describes the
                // bar: after three, the next is segment 6.
                EXPECT_EQ(segment, 2 * lit) << "bar " << bar << " lit out of order";
                ++lit;
            }
        }
        return lit;
    }

    // Red pixels inside the lower ring meter's square.
    static int ringPixels() {
        int count = 0;
        // Rows 41 to 89; the columns start at 219, right of the bars' end at 217, so the bars add
        // nothing to the count.
        for (int y = pixelY(-0.43f); y <= pixelY(-0.19f); ++y) {
            for (int x = 219; x < 251; ++x) count += pixel(x, y)[0] > 100;
        }
        return count;
    }

    void drawFrame(HUDEffect& hud, float left, float right) {
        spectrum->left = left;
        spectrum->right = right;
        glClear(GL_COLOR_BUFFER_BIT);
        hud.draw(0, 16);
    }

    FlatSpectrum* spectrum = nullptr;
};

TEST_F(HUDDraw, BarMetersFollowTheirSideAndFallOneSegmentPerFrameInSilence) {
    struct Frame {
        float left, right;
        int bar1, bar2;
    };
    const Frame frames[] = {
        {1.0f, 0.0016f, 31, 15},  // loud: 31 of 32 drawable segments; 31 bins x 0.0016 x 10000 / 32 = 15.5
        {0.0f, 0.0f, 30, 14},     // silence: one segment less per frame
        {0.0f, 1.0f, 29, 31},     // a higher level shows at once
        {0.0f, 0.0f, 28, 30},
    };
    HUDEffect hud;
    for (const Frame& f : frames) {
        drawFrame(hud, f.left, f.right);
        EXPECT_EQ(litSegments(0), f.bar1);
        EXPECT_EQ(litSegments(1), f.bar2);
    }
    // The table ends at 28 and 30, so this starts at 27 and 29. Going down to -4 gives bar 1 four
    // more frames at zero and bar 2 two, which shows that the count stays there.
    for (int expected = 27; expected >= -4; --expected) {
        drawFrame(hud, 0.0f, 0.0f);
        EXPECT_EQ(litSegments(0), std::max(expected, 0));
        EXPECT_EQ(litSegments(1), std::max(expected + 2, 0));
    }
}

TEST_F(HUDDraw, RingMetersLightOnTheLowBandAndGoDarkInSilence) {
    HUDEffect hud;
    drawFrame(hud, 1.0f, 1.0f);
    EXPECT_GT(ringPixels(), 200);
    // The fall is one wedge per silent frame: 23 - 22 = 1 is left here, and the next frame clears
    // it.
    for (int frame = 0; frame < 22; ++frame) drawFrame(hud, 0.0f, 0.0f);
    EXPECT_GT(ringPixels(), 0);  // one wedge left of 23
    drawFrame(hud, 0.0f, 0.0f);
    EXPECT_EQ(ringPixels(), 0);
}

TEST_F(HUDDraw, LeavesCullingOnBlendingAndColourMaterialOffAndTheRestAsItWas) {
    FrameBufferObject target(64, 64, true, false);
    HUDEffect hud;
    for (bool depthTest : {false, true}) {
        SCOPED_TRACE(depthTest ? "depth test on" : "depth test off");
        // These three switches start opposite to the expected result, so a draw that leaves them
        // untouched fails.
        for (GLenum capability : {GL_BLEND, GL_COLOR_MATERIAL}) glEnable(capability);
        glDisable(GL_CULL_FACE);
        depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        target.bind();
        const GLStateSnapshot before = GLStateSnapshot::take();
        hud.draw(0, 16);
        const GLStateSnapshot after = GLStateSnapshot::take();
        target.unbind();
        EXPECT_TRUE(after.enabled(GL_CULL_FACE));
        EXPECT_FALSE(after.enabled(GL_BLEND));
        EXPECT_FALSE(after.enabled(GL_COLOR_MATERIAL));
        EXPECT_EQ(after.enabled(GL_DEPTH_TEST), depthTest);
        EXPECT_EQ(after.projectionDepth, before.projectionDepth);
        EXPECT_EQ(after.modelviewDepth, before.modelviewDepth);
        EXPECT_EQ(after.matrixMode, GL_MODELVIEW);
        EXPECT_EQ(after.projection, before.projection);
        EXPECT_EQ(after.framebuffer, before.framebuffer);
        EXPECT_NE(after.framebuffer, 0);
        EXPECT_EQ(after.program, 0);
        EXPECT_TRUE(checkGLError("HUDEffect state test"));
    }
}

TEST_F(HUDDraw, WithoutAClockTheMetersStayDark) {
    // Destroys the clock spectrum points at, so drawFrame must not be used in this test.
    VKNDemosys::timer.reset();
    HUDEffect hud;
    glClear(GL_COLOR_BUFFER_BIT);
    hud.draw(0, 16);
    EXPECT_EQ(litSegments(0), 0);
    EXPECT_EQ(ringPixels(), 0);
    EXPECT_TRUE(checkGLError("HUDEffect without a clock"));
}

}  // namespace
