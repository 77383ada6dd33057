// Loading screens drawn into an offscreen target (so the buffer swap at the
// end of render does not matter) and probed pixel by pixel.
#include "GLTestContext.h"
#include "../support/PngBytes.h"
#include "../support/ScratchDirectory.h"

#include "HalvaneProgressBar.h"
#include "core/ProgressBar.h"
#include "resources/FrameBufferObject.h"
#include "resources/ResourceAccess.h"
#include "resources/Texture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int side = 400;

using Rgb = std::array<uint8_t, 3>;

class LoadingScreen : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        target = std::make_unique<FrameBufferObject>(side, side, false, false);
        target->bind();
        target->clear();
    }
    void TearDown() override {
        target->unbind();
        target.reset();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    Rgb targetPixel(int x, int y) {
        if (pixels.empty()) {
            pixels.resize(side * side * 3);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, side, side, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        }
        const size_t at = static_cast<size_t>((y * side + x) * 3);
        return {pixels[at], pixels[at + 1], pixels[at + 2]};
    }

    // Pixel column of a horizontal position in normalised device coordinates.
    static int column(float x) { return static_cast<int>(std::floor((x + 1.0f) * 0.5f * side)); }

    std::unique_ptr<FrameBufferObject> target;
    std::vector<uint8_t> pixels;
};

const Rgb white{255, 255, 255};
const Rgb black{0, 0, 0};

struct BarCase {
    int steps;
    float progress;
};

class BaseBar : public LoadingScreen, public testing::WithParamInterface<BarCase> {};

TEST_P(BaseBar, FillEndsWhereTheProgressPutsIt) {
    ProgressBar bar;
    bar.setTotal(10);
    for (int i = 0; i < GetParam().steps; ++i) bar.advance();
    EXPECT_FLOAT_EQ(bar.getProgress(), GetParam().progress);
    EXPECT_EQ(bar.getCount(), std::min(GetParam().steps, 10));

    // The bar is centred at y = -0.9; its fill starts at -0.885.
    const int row = static_cast<int>((1.0f - 0.9f) * 0.5f * side);
    EXPECT_EQ(targetPixel(column(-0.95f), row), black) << "left of the bar";
    EXPECT_EQ(targetPixel(column(-0.8955f), row), white) << "the frame";
    EXPECT_EQ(targetPixel(column(-0.8865f), row), black) << "between frame and fill";
    const float edge = -0.885f + 1.77f * GetParam().progress;
    if (GetParam().progress > 0.0f) {
        EXPECT_EQ(targetPixel(column(edge) - 2, row), white) << "inside the fill";
    }
    EXPECT_EQ(targetPixel(column(edge) + 2, row), black) << "right of the fill";
    EXPECT_EQ(targetPixel(column(0.8955f), row), white) << "the frame's right side";
    EXPECT_EQ(targetPixel(side / 2, side / 2), black) << "above the bar";
}

// Each advance shows the progress before its own step; an eleventh does nothing.
INSTANTIATE_TEST_SUITE_P(Steps, BaseBar,
                         testing::Values(BarCase{1, 0.0f}, BarCase{2, 0.1f}, BarCase{5, 0.4f}, BarCase{10, 0.9f},
                                         BarCase{11, 0.9f}));

// Small stand-ins for the loading pictures, written where a run from the
// working directory looks for them.
class HalvaneBar : public LoadingScreen {
protected:
    static constexpr int pictureSide = 64;

    void SetUp() override {
        LoadingScreen::SetUp();
        previousDirectory = std::filesystem::current_path();
        std::filesystem::current_path(scratch.path());
        writePicture("resources/graphics/Loading1.png", {0, 0, 160, 255}, {0, 0, 160, 255});
        // Opaque red in the four leftmost columns, fully transparent elsewhere.
        writePicture("resources/graphics/Loading2.png", {255, 0, 0, 255}, {0, 255, 0, 0});
        previousMode = getResourceMode();
        setResourceMode(Files);
    }
    void TearDown() override {
        setResourceMode(previousMode);
        std::filesystem::current_path(previousDirectory);
        LoadingScreen::TearDown();
    }

    void writePicture(const std::string& name, std::array<uint8_t, 4> stripe, std::array<uint8_t, 4> rest,
                      int first = 0, int top = 0, int bottom = pictureSide) {
        const std::vector<uint8_t> png = picture(stripe, rest, first, top, bottom);
        scratch.write(name, std::string(png.begin(), png.end()));
    }

    // The stripe covers columns first to first + 3 of picture rows top to
    // bottom - 1 (row 0 at the top); the rest of the picture is rest.
    static std::vector<uint8_t> picture(std::array<uint8_t, 4> stripe, std::array<uint8_t, 4> rest, int first = 0,
                                        int top = 0, int bottom = pictureSide) {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < pictureSide; ++y) {
            for (int x = 0; x < pictureSide; ++x) {
                const bool inStripe = x >= first && x < first + 4 && y >= top && y < bottom;
                const std::array<uint8_t, 4>& colour = inStripe ? stripe : rest;
                rgba.insert(rgba.end(), colour.begin(), colour.end());
            }
        }
        return pngBytes(pictureSide, pictureSide, 4, rgba);
    }

    ScratchDirectory scratch;
    std::filesystem::path previousDirectory;
    int previousMode = Files;
};

TEST_F(HalvaneBar, SetupLoadsBothPicturesAndRecordsTheirNames) {
    HalvaneProgressBar bar;
    bar.setup();
    ASSERT_NE(bar.getBackground(), nullptr);
    ASSERT_NE(bar.getOverlay(), nullptr);
    EXPECT_EQ(bar.getBackground()->getWidth(), pictureSide);
    EXPECT_EQ(bar.getFileNames(),
              (std::vector<std::string>{"resources/graphics/Loading1.png", "resources/graphics/Loading2.png"}));
}

TEST_F(HalvaneBar, ThreeOfSevenStepsShowThreeOverlayCopies) {
    HalvaneProgressBar bar;
    bar.setup();
    bar.setTotal(7);
    for (int i = 0; i < 3; ++i) bar.advance();

    // The shown texture area is 60 texels wide, so the four-texel stripe of a
    // copy at offset a spans a - 1 to a - 1 + 0.1333; probe its middle.
    const int row = side / 2;
    const float stripeMiddle = -1.0f + 2.0f * 2.0f / (pictureSide * 0.9375f);
    const Rgb red{255, 0, 0};
    const Rgb background{0, 0, 160};
    for (int copy = 0; copy < 7; ++copy) {
        const Rgb expected = copy < 3 ? red : background;
        EXPECT_EQ(targetPixel(column(stripeMiddle + copy * 0.258f), row), expected) << "copy " << copy;
    }
    EXPECT_EQ(targetPixel(side - 10, row), background) << "the background shows through the clear part";
}

// The copies are drawn only around the overlay's visible texels; that must
// not cut anything off, not even the filtered fringe at the block's edges.
TEST_F(HalvaneBar, ASmallOverlayBlockShowsWholeInEveryCopy) {
    // A 4 x 4 block at columns 6-9 and rows 10-13 of the 64-texel picture.
    writePicture("resources/graphics/Loading2.png", {255, 0, 0, 255}, {0, 255, 0, 0}, 6, 10, 14);
    HalvaneProgressBar bar;
    bar.setup();
    bar.setTotal(7);
    for (int i = 0; i < 7; ++i) bar.advance();

    const auto deviceX = [](float s, int copy) { return copy * 0.258f - 1.0f + 2.0f * s / 0.9375f; };
    const auto row = [](float t) {
        return static_cast<int>(std::floor((-1.0f + 2.0f * (t - 0.4727f) / (1.0f - 0.4727f) + 1.0f) * 0.5f * side));
    };
    const float texel = 1.0f / pictureSide;
    const int middleRow = row(1.0f - 12.0f * texel);
    const Rgb red{255, 0, 0};
    for (int copy = 0; copy < 7; ++copy) {
        EXPECT_EQ(targetPixel(column(deviceX(8.0f * texel, copy)), middleRow), red) << "copy " << copy;
    }
    // A quarter texel beyond the block's top and right edges the filter still
    // mixes some of the block into the background.
    const Rgb background{0, 0, 160};
    const auto mixed = [&](Rgb pixel) { return pixel != background && pixel != red; };
    const int middleColumn = column(deviceX(8.0f * texel, 6));
    EXPECT_TRUE(mixed(targetPixel(middleColumn, row(1.0f - 9.75f * texel)))) << "above the last copy";
    EXPECT_TRUE(mixed(targetPixel(column(deviceX(10.25f * texel, 6)), middleRow))) << "right of the last copy";
}

// The picture changes only when a copy comes in; a step that brings none
// leaves the screen as it is, and the next copy draws the whole picture.
TEST_F(HalvaneBar, RedrawsOnlyWhenAnotherCopyComesIn) {
    HalvaneProgressBar bar;
    bar.setup();
    bar.setTotal(14);
    bar.advance();
    const Rgb green{0, 255, 0};
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    bar.advance();  // two of fourteen steps: still one copy
    EXPECT_EQ(targetPixel(side - 10, side / 2), green) << "redrawn without a new copy";
    pixels.clear();
    bar.advance();  // three of fourteen: the second copy
    EXPECT_EQ(targetPixel(side - 10, side / 2), (Rgb{0, 0, 160})) << "not redrawn for the second copy";
}

TEST_F(HalvaneBar, MissingPicturesLeaveAPlainScreenInsteadOfFailing) {
    std::filesystem::remove("resources/graphics/Loading1.png");
    std::filesystem::remove("resources/graphics/Loading2.png");
    HalvaneProgressBar bar;
    bar.setup();
    EXPECT_EQ(bar.getBackground(), nullptr);
    EXPECT_EQ(bar.getFileNames().size(), 2u);
    bar.setTotal(2);
    bar.advance();
    bar.advance();
    EXPECT_EQ(targetPixel(side / 2, side / 2), black);
}

}  // namespace
