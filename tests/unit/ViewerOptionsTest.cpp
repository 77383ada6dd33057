/*
 * Checks ViewerOptions::parse, which turns a list of arguments into fields and returns false with
 * a message when it refuses them. One test sets the options together and reads every value back,
 * one shows help overriding the rest, and a parameterized suite pairs each bad line with its exact
 * message.
 */
#include "ViewerOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewerOptions, TakesTheObjectAndEveryOption) {
    ViewerOptions options;
    std::string message;
    ASSERT_TRUE(ViewerOptions::parse({"arena.obj", "--graphics", "gfx", "--shaders", "glsl/", "--camera", "CamAbove",
                                      "--time", "2.5", "--turn", "-40", "--elevation", "10", "--spin", "0", "--node",
                                      "Jet1", "--distance", "30", "--droids", "droid.obj", "--droid-count", "12",
                                      "--size", "640x360", "--shot", "out.png", "--frames", "5"},
                                     options, message))
        << message;
    EXPECT_EQ(options.objectPath, "arena.obj");
    // A directory given without its final slash gains one, while "glsl/" below keeps the one it
    // has.
    EXPECT_EQ(options.graphicsDir, "gfx/");
    EXPECT_EQ(options.shaderDir, "glsl/");
    EXPECT_EQ(options.camera, "CamAbove");
    EXPECT_FLOAT_EQ(options.time, 2.5f);
    // A value may begin with a dash: "-40" is read as the number for --turn, not as another
    // option.
    EXPECT_FLOAT_EQ(options.turn, -40.0f);
    EXPECT_FLOAT_EQ(options.elevation, 10.0f);
    EXPECT_FLOAT_EQ(options.spin, 0.0f);
    EXPECT_EQ(options.node, "Jet1");
    EXPECT_FLOAT_EQ(options.distance, 30.0f);
    EXPECT_EQ(options.droidsPath, "droid.obj");
    EXPECT_EQ(options.droidCount, 12);
    EXPECT_EQ(options.width, 640);
    EXPECT_EQ(options.height, 360);
    EXPECT_EQ(options.shotPath, "out.png");
    EXPECT_EQ(options.frames, 5);
}

// Help needs no object and wins over whatever else the line holds.
TEST(ViewerOptions, HelpNeedsNothingElse) {
    // The first element names the vector type so that the others can be bare braces. In the last
    // line --zoom would be refused as unknown if help did not win.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"-h"}, {"a.obj", "--help", "--zoom"}}) {
        ViewerOptions options;
        std::string message;
        EXPECT_TRUE(ViewerOptions::parse(args, options, message)) << message;
        EXPECT_TRUE(options.help);
    }
}

// One refused command line and the whole message expected for it, compared word for word.
struct BadLine {
    std::vector<std::string> args;
    std::string message;
};

class ViewerOptionsRefused : public testing::TestWithParam<BadLine> {};

TEST_P(ViewerOptionsRefused, SayWhy) {
    ViewerOptions options;
    std::string message;
    EXPECT_FALSE(ViewerOptions::parse(GetParam().args, options, message));
    EXPECT_EQ(message, GetParam().message);
}

// An empty value counts as a missing one. "-3" is taken as the value of --frames and then refused,
// and "--zoom" without a value is reported as unknown, not as lacking one.
INSTANTIATE_TEST_SUITE_P(
    EachMistake, ViewerOptionsRefused,
    testing::Values(BadLine{{}, "no object file given"}, BadLine{{"--time", "1"}, "no object file given"},
                    BadLine{{"a.obj", "b.obj"}, "more than one object file: 'b.obj'"},
                    BadLine{{"a.obj", "--shot"}, "option --shot needs a value"},
                    BadLine{{"a.obj", "--graphics", ""}, "option --graphics needs a value"},
                    BadLine{{"a.obj", "--time", "soon"}, "bad value 'soon' for --time"},
                    BadLine{{"a.obj", "--size", "10x10"}, "bad value '10x10' for --size"},
                    BadLine{{"a.obj", "--frames", "-3"}, "bad value '-3' for --frames"},
                    BadLine{{"a.obj", "--distance", "0"}, "bad value '0' for --distance"},
                    BadLine{{"a.obj", "--zoom", "2"}, "unknown option --zoom"},
                    BadLine{{"a.obj", "--zoom"}, "unknown option --zoom"}));

}  // namespace
