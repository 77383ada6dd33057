/*
 * Checks the numbers derived from a window size: the viewport, the aspect and the projection
 * matrix, and the values settings have before any resize. The projection uses the aspect that
 * resize stores, so resize must come before computeProjection.
 */
#include "core/ScreenSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

struct ViewportCase {
    int width, height;
    int x, y, viewportWidth, viewportHeight;
    float aspect;
};

TEST(ScreenSettings, ViewportIsA16To9BandAcrossTheFullWidth) {
    // The height is width * 9 / 16 and the band is centred: 1280 gives 720, and (1024 - 720) / 2 =
    // 152. For 2560x1080 it is (1080 - 1440) / 2 = -180. The width is one pixel short of the
    // window's, and the aspect is the window's, not the band's.
    const ViewportCase cases[] = {
        {1280, 1024, 0, 152, 1279, 720, 1.25f},
        {1920, 1080, 0, 0, 1919, 1080, 1920.0f / 1080.0f},
        {640, 480, 0, 60, 639, 360, 640.0f / 480.0f},
        // Wider than 16:9: the band is taller than the window and starts below it.
        {2560, 1080, 0, -180, 2559, 1440, 2560.0f / 1080.0f},
        {1280, 720, 0, 0, 1279, 720, 1280.0f / 720.0f},
    };
    for (const ViewportCase& c : cases) {
        ScreenSettings settings;
        settings.resize(c.width, c.height);
        EXPECT_EQ(settings.viewportX, c.x) << c.width << "x" << c.height;
        EXPECT_EQ(settings.viewportY, c.y) << c.width << "x" << c.height;
        EXPECT_EQ(settings.viewportWidth, c.viewportWidth) << c.width << "x" << c.height;
        EXPECT_EQ(settings.viewportHeight, c.viewportHeight) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(settings.aspect, c.aspect) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(settings.fieldOfView, 50.0f);
    }
}

TEST(ScreenSettings, ProjectionIsAPerspectiveOfTheFieldOfViewAndPlanes) {
    ScreenSettings settings;
    settings.resize(1280, 1024);
    settings.nearPlane = 1.0f;
    settings.farPlane = 800.0f;
    settings.computeProjection();
    // Half of 50 degrees in radians, hence 360 and not 180.
    const float f = 1.0f / std::tan(50.0f * std::numbers::pi_v<float> / 360.0f);
    // Written column by column: the depth terms are (far + near) / (near - far) and 2 * far * near
    // / (near - far).
    const float expected[16] = {f / 1.25f, 0, 0, 0, 0, f, 0, 0, 0, 0, 801.0f / -799.0f, -1, 0, 0, 1600.0f / -799.0f, 0};
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(settings.projection[i], expected[i]) << "element " << i;
}

TEST(ScreenSettings, DefaultsAreTheLaunchDefaults) {
    const ScreenSettings settings;
    // Brings flags, integers and floats to one type so that a single table can hold them.
    const auto field = [](auto value) { return static_cast<double>(value); };
    const struct {
        const char* name;
        double value;
        double expected;
    } cases[] = {
        {"width", field(settings.width), 0},
        {"height", field(settings.height), 0},
        {"fullscreen", field(settings.fullscreen), true},
        {"fromLauncher", field(settings.fromLauncher), false},
        {"vsync", field(settings.vsync), true},
        {"vsyncFixed", field(settings.vsyncFixed), false},
        {"samples", field(settings.samples), 0},
        {"nearPlane", field(settings.nearPlane), 1.0},
        {"farPlane", field(settings.farPlane), 800.0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
}
