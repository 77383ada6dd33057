// The scheduler draws an instance inside the framebuffer object its start
// keyframe names, and every other instance to the screen.
#include "ScreenHarness.h"
#include "core/Effect.h"
#include "resources/FrameBufferObject.h"
#include "resources/Texture.h"
#include "time/TrackContainer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fills the viewport with one colour.
class FillEffect : public Effect {
public:
    FillEffect(float r, float g, float b) : red(r), green(g), blue(b) {}
    // Resets both matrices so that the quad from -1 to 1 covers the viewport whatever an earlier
    // draw left in them. Time and delta play no part.
    void draw(int32_t, int32_t) override {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor3f(red, green, blue);
        glBegin(GL_QUADS);
        glVertex2f(-1, -1);
        glVertex2f(1, -1);
        glVertex2f(1, 1);
        glVertex2f(-1, 1);
        glEnd();
    }

private:
    float red, green, blue;
};

// Reads the colour texture back instead of the bound framebuffer, so it works after the target has
// been released. The whole image is fetched and one texel picked, with y counted from the bottom;
// x and y must lie inside the object.
RGBA texel(const FrameBufferObject& fbo, int x, int y) {
    std::vector<RGBA> pixels(static_cast<size_t>(fbo.getWidth() * fbo.getHeight()));
    glBindTexture(GL_TEXTURE_2D, fbo.getTexture()->getId());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return pixels[static_cast<size_t>(y * fbo.getWidth() + x)];
}

// Makes a set that is active from row 10 until row 20. The effect and target are kept as plain
// pointers, so both must outlive the set; a null target means the screen.
std::unique_ptr<TrackSet> drawnFrom(const std::string& name, int32_t priority, Effect& effect,
                                    FrameBufferObject* target) {
    auto set = std::make_unique<TrackSet>(name);
    set->getStartStop().setPriority(priority);
    set->getStartStop().addKeyframe({10, StartKeyframe, target ? "offscreen" : "screen", target});
    set->getStartStop().addKeyframe({20, StopKeyframe, "screen", nullptr});
    set->setEffect(&effect);
    return set;
}

class TrackScheduleGL : public ScreenHarness {};

}  // namespace

TEST_F(TrackScheduleGL, DrawsIntoTheStartKeyframesTargetAndMarksItForClearing) {
    FrameBufferObject fbo(32, 32, false, false);
    ASSERT_TRUE(fbo.isComplete());
    FillEffect red(1, 0, 0), green(0, 1, 0);
    TrackContainer container;
    container.addTrackSet(drawnFrom("offscreen", 0, red, &fbo));
    container.addTrackSet(drawnFrom("onscreen", 1, green, nullptr));
    container.orderByPriority();

    // Row 15 lies between the start at 10 and the stop at 20, so both instances draw. Red in the
    // texture and green in the window show that each fill went to its own target.
    container.schedule(750, 15, 16);
    EXPECT_EQ(texel(fbo, 16, 16), (RGBA{255, 0, 0, 255}));
    EXPECT_TRUE(fbo.needsClear());
    const RGBA onScreen = pixel(128, 128);
    EXPECT_EQ(onScreen[0], 0);
    EXPECT_EQ(onScreen[1], 255);
}

TEST_F(TrackScheduleGL, InactiveInstancesLeaveTheirTargetAlone) {
    FrameBufferObject fbo(32, 32, false, false);
    FillEffect red(1, 0, 0);
    TrackContainer container;
    container.addTrackSet(drawnFrom("offscreen", 0, red, &fbo));
    container.orderByPriority();
    // Row 30 is past the stop keyframe at 20, so the effect must neither draw nor mark the target
    // for clearing.
    container.schedule(1500, 30, 16);
    EXPECT_FALSE(fbo.needsClear());
    EXPECT_EQ(texel(fbo, 16, 16)[0], 0);
}
