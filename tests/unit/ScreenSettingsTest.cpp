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
    const float f = 1.0f / std::tan(50.0f * std::numbers::pi_v<float> / 360.0f);
    const float expected[16] = {f / 1.25f, 0, 0, 0, 0, f, 0, 0, 0, 0, 801.0f / -799.0f, -1, 0, 0, 1600.0f / -799.0f, 0};
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(settings.projection[i], expected[i]) << "element " << i;
}

TEST(ScreenSettings, DefaultsAreTheLaunchDefaults) {
    ScreenSettings settings;
    EXPECT_EQ(settings.width, 0);
    EXPECT_EQ(settings.height, 0);
    EXPECT_TRUE(settings.fullscreen);
    EXPECT_FALSE(settings.fromLauncher);
    EXPECT_TRUE(settings.vsync);
    EXPECT_FALSE(settings.vsyncFixed);
    EXPECT_EQ(settings.samples, 0);
    EXPECT_FLOAT_EQ(settings.nearPlane, 1.0f);
    EXPECT_FLOAT_EQ(settings.farPlane, 800.0f);
}
