/*
 * Checks keyframed camera paths: sampling them, holding them in a pool by name, loading and saving
 * their text form, and moving a camera by pitch and heading. animationOf() makes paths whose
 * positions are easy to work out by hand, and sampleOutput() returns what one sample() call
 * logged, where an empty string means the fraction was in range. The file tests write a small text
 * to a path of their own, load it and compare keys or the exact error.
 */
#include "resources/DataAnimationPool.h"
#include "scene/Animation.h"
#include "scene/AnimationFile.h"
#include "scene/ViewCamera.h"

#include "../support/CaptureLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

// Key k at (k, 10k, 0) with angles (k, -k).
Animation animationOf(int keys, int mode) {
    Animation animation;
    animation.setMode(mode);
    for (int k = 0; k < keys; ++k) animation.addKey({{float(k), 10.0f * k, 0}, float(k), float(-k)});
    return animation;
}

std::string sampleOutput(Animation& animation, double t) {
    CaptureLog captured;
    animation.sample(t);
    return captured.take();
}

// The file is named after the running test, so tests do not overwrite each other's data.
// TearDown() also runs when no file was written, and the result of remove() is ignored.
class AnimationFileLoad : public testing::Test {
protected:
    void SetUp() override {
        path = testing::TempDir() + testing::UnitTest::GetInstance()->current_test_info()->name() + ".ani";
    }
    void TearDown() override { std::remove(path.c_str()); }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a load begins.
    void write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    std::string path;
};

}  // namespace

// Three keys make two intervals, so the fraction is multiplied by 2: 0.5 gives 1, exactly key 1,
// and 0.75 gives 1.5, halfway between keys 1 and 2. A fraction of 1 gives 2, the last key, which
// has no next key to blend with and is already out of range.
TEST(Animation, LinearSamplingAndItsRange) {
    Animation animation = animationOf(3, Animation::Linear);
    EXPECT_EQ(sampleOutput(animation, 0.5), "");
    EXPECT_EQ(animation.getPosition(), (Vec3{1, 10, 0}));
    EXPECT_EQ(sampleOutput(animation, 0.75), "");
    EXPECT_EQ(animation.getPosition(), (Vec3{1.5f, 15, 0}));
    EXPECT_EQ(animation.getFirstAngle(), 1.5f);
    EXPECT_EQ(animation.getSecondAngle(), -1.5f);
    // Out of range: the line, and the last good sample stays.
    EXPECT_EQ(sampleOutput(animation, 1), "OUT OF RANGE 2\n");
    EXPECT_EQ(sampleOutput(animation, -2), "OUT OF RANGE -4\n");
    EXPECT_EQ(animation.getPosition(), (Vec3{1.5f, 15, 0}));
}

// A Catmull-Rom segment needs one key before it and two after its start, so five keys leave two
// segments, from key 1 to key 3. Fraction 0 therefore gives key 1 and 0.5 gives key 2. The number
// in brackets equals the key count less four: 5 - 4 = 1 here and 2 - 4 = -2 for the short path.
TEST(Animation, SplineSamplingAndItsRange) {
    Animation animation = animationOf(5, Animation::CatmullRom);
    EXPECT_EQ(sampleOutput(animation, 0), "");
    EXPECT_EQ(animation.getPosition(), (Vec3{1, 10, 0}));
    EXPECT_EQ(sampleOutput(animation, 0.5), "");
    EXPECT_EQ(animation.getPosition(), (Vec3{2, 20, 0}));
    EXPECT_EQ(animation.getSecondAngle(), -2);
    EXPECT_EQ(sampleOutput(animation, 1), "OUT OF RANGE [1] -> 2\n");
    EXPECT_EQ(animation.getPosition(), (Vec3{2, 20, 0}));
    // Too few keys for a spline: every fraction is out of range, nothing is read.
    Animation shortPath = animationOf(2, Animation::CatmullRom);
    EXPECT_EQ(sampleOutput(shortPath, 0), "OUT OF RANGE [-2] -> 0\n");
    Animation empty = animationOf(0, Animation::Linear);
    EXPECT_EQ(sampleOutput(empty, 0.5), "OUT OF RANGE 0\n");
}

TEST(Animation, DumpAndPoolDescription) {
    Animation animation;
    animation.addKey({{1.5f, 2, 3}, 4, 5.25f});
    EXPECT_EQ(animation.toString(), "Animation { keyframes = 1 }\n");
    CaptureLog captured;
    animation.dump();
    // The dump has the same layout that AnimationFile reads: header, key count, then a pos and a
    // rot line for each key.
    EXPECT_EQ(captured.take(), "VKNANI1\nkeyframes 1\npos 1.5 2 3\nrot 4 5.25\n");
}

TEST(DataAnimationPool, CountsAddsDumpsAndDisposes) {
    CaptureLog captured;
    {
        DataAnimationPool pool;
        pool.add("path", std::make_unique<Animation>(animationOf(2, 0)));
        pool.add("path", std::make_unique<Animation>(animationOf(3, 0)));
        pool.add("fly", std::make_unique<Animation>());
        // getSize() counts each add(), including the one that replaced "path", while count() gives
        // the names held. The later animation wins, as the 3 keys in the text show. Lookup is
        // case-sensitive and the listing goes by name.
        EXPECT_EQ(pool.getSize(), 3);
        EXPECT_EQ(pool.count(), 2);
        EXPECT_EQ(pool.get("Path"), nullptr);
        EXPECT_EQ(
            pool.toString(),
            "AnimationPool {\n    fly = Animation { keyframes = 0 }\n    path = Animation { keyframes = 3 }\n}\n");
    }
    EXPECT_EQ(captured.take(), "[Dispose animationPool]\n");
}

TEST_F(AnimationFileLoad, ReadsKeysAndSkipsBlankLines) {
    // The header line has a trailing blank and a carriage return, and one pos line is indented;
    // none of this may change the keys.
    write("VKNANI1 \r\n\nkeyframes 2\npos 1 2 3\nrot 4 5\n\n  pos   -1.5 0 2.25\nrot 90 -45\n");
    AnimationFile file(path);
    std::unique_ptr<Animation> animation = file.load();
    ASSERT_TRUE(animation) << file.getError();
    EXPECT_TRUE(file.isLoaded());
    EXPECT_EQ(animation->getMode(), Animation::Linear);
    EXPECT_EQ(animation->getKeys(), (std::vector<AnimationKey>{{{1, 2, 3}, 4, 5}, {{-1.5f, 0, 2.25f}, 90, -45}}));
}

TEST_F(AnimationFileLoad, Failures) {
    const struct {
        const char* text;
        std::string error;
    } cases[] = {
        {nullptr, "Error while loading animation data\nFile '" + path + "' not found!\n"},
        {"vknani1\nkeyframes 0\n", "Error while loading animation data\nFile : '" + path + "' have invalid header\n"},
        {"VKNANI1\nkeyframes 3\npos 1 2 3\nrot 4 5\n",
         "Error while loading animation data\nFile '" + path + "' announces 3 keys but holds 1\n"},
        {"VKNANI1\nkeyframes 2000000000\n",
         "Error while loading animation data\nFile '" + path + "' announces 2000000000 keys but holds 0\n"},
    };
    for (const auto& c : cases) {
        // Removes the file of the round before, so the case with a null text really meets a
        // missing file.
        std::remove(path.c_str());
        if (c.text) write(c.text);
        AnimationFile file(path);
        EXPECT_EQ(file.load(), nullptr);
        EXPECT_FALSE(file.isLoaded());
        EXPECT_EQ(file.getError(), c.error);
    }
}

TEST_F(AnimationFileLoad, ShortLinesReadMissingNumbersAsZero) {
    write("VKNANI1\nkeyframes 1\npos 7\nrot\n");
    AnimationFile file(path);
    std::unique_ptr<Animation> animation = file.load();
    ASSERT_TRUE(animation) << file.getError();
    EXPECT_EQ(animation->getKeys(), (std::vector<AnimationKey>{{{7, 0, 0}, 0, 0}}));
}

TEST_F(AnimationFileLoad, SaveKeepsEveryFloat) {
    Animation animation;
    // Values such as 0.1f and 1.0f / 3 need up to nine significant digits to come back as the same
    // float. The keys are compared exactly, so saving with fewer digits would fail here.
    animation.addKey({{0.1f, 1.0f / 3, -123456.789f}, 1e-7f, 359.99f});
    animation.addKey({{0, 0, 0}, 0, 0});
    ASSERT_TRUE(AnimationFile::save(animation, path));
    AnimationFile file(path);
    std::unique_ptr<Animation> loaded = file.load();
    ASSERT_TRUE(loaded) << file.getError();
    EXPECT_EQ(loaded->getKeys(), animation.getKeys());
}

// Angles are in degrees. Pitch 0 and heading 0 look along -z, heading 90 turns to +x, and pitch 90
// looks straight down. advance() moves by speed times direction: from x = 1 at speed 2 and heading
// 90 the camera reaches 1 + 2 * 1 = 3.
TEST(ViewCamera, DirectionFollowsPitchAndHeading) {
    const struct {
        float pitch, heading;
        Vec3 direction;
    } cases[] = {{0, 0, {0, 0, -1}}, {0, 90, {1, 0, 0}}, {90, 0, {0, -1, 0}}};
    for (const auto& c : cases) {
        ViewCamera camera;
        camera.setPitch(c.pitch);
        camera.setHeading(c.heading);
        camera.setSpeed(2);
        camera.setPosition({1, 1, 1});
        camera.advance();
        EXPECT_NEAR(camera.getDirection().x, c.direction.x, 1e-6f) << c.pitch << " " << c.heading;
        EXPECT_NEAR(camera.getDirection().y, c.direction.y, 1e-6f) << c.pitch << " " << c.heading;
        EXPECT_NEAR(camera.getDirection().z, c.direction.z, 1e-6f) << c.pitch << " " << c.heading;
        EXPECT_NEAR(camera.getPosition().x, 1 + 2 * c.direction.x, 1e-6f);
        EXPECT_NEAR(camera.getPosition().z, 1 + 2 * c.direction.z, 1e-6f);
    }
    ViewCamera camera;
    camera.setPosition({1, 2.5f, -3});
    camera.setPitch(10);
    camera.setHeading(-20);
    EXPECT_EQ(camera.toString(), "Camera : [1,2.5,-3], pitch = 10, heading = -20\n");
}
