/*
 * Checks how a capture name is sorted into a video container, a directory of frames or a refusal.
 * assign() does the sorting, and the getters report the path, container and error it left.
 */
#include "capture/CaptureTarget.h"

#include <gtest/gtest.h>

// The last name's extension decides, in any case: a written video's takes its
// container, another video's is refused, anything else is a directory.
TEST(CaptureTarget, TheLastNamesExtensionDecides) {
    // Only the part after the last slash counts, so clip.mp4/ has an empty last name and is a
    // directory, and a bare mp4 has no dot and thus no extension.
    const struct {
        const char* name;
        bool accepted;
        const char* container;  // "" for a directory of frames
    } cases[] = {
        {"demo.mp4", true, "mp4"},
        {"out/Demo.MKV", true, "matroska"},
        {"a.b/demo.webm", true, "webm"},
        {"part1.nut", true, "nut"},
        {"Clip.WebM", true, "webm"},
        {"/tmp/x.Nut", true, "nut"},
        {"frames", true, ""},
        {"out dir", true, ""},
        {"frames.png", true, ""},
        {"clip.mp4/", true, ""},
        {"mp4", true, ""},
        {"a.mp4/frames", true, ""},
        {"demo.mp4.d", true, ""},
        {"./v1.2/frames", true, ""},
        {"my.avi/frames", true, ""},
        {"x.avi.d", true, ""},
        {"avi", true, ""},
        {"x.avi", false, ""},
        {"out/Clip.MOV", false, ""},
        {"a.b/x.gif", false, ""},
        {"x.M2TS", false, ""},
        {"clips.mkv/late.ogv", false, ""},
    };
    for (const auto& c : cases) {
        CaptureTarget target;
        EXPECT_EQ(target.assign(c.name), c.accepted) << c.name;
        // A refusal on a fresh target leaves the path empty.
        EXPECT_EQ(target.getPath(), c.accepted ? c.name : "") << c.name;
        EXPECT_EQ(target.getContainer(), c.container) << c.name;
        EXPECT_EQ(target.isVideo(), *c.container != '\0') << c.name;
        EXPECT_EQ(target.getError().empty(), c.accepted) << c.name;
    }
}

TEST(CaptureTarget, ARefusedNameSaysWhatIsWrittenAndKeepsTheTarget) {
    CaptureTarget target;
    // An accepted name comes first, so the refusal can be seen to change neither path nor
    // container. The message quotes the name as typed but the extension in lower case.
    ASSERT_TRUE(target.assign("demo.mkv"));
    EXPECT_FALSE(target.assign("out/Clip.MOV"));
    EXPECT_EQ(target.getError(),
              "Cannot capture to 'out/Clip.MOV': .mov is not written; a video ends .mp4, .mkv or .webm, a lossless "
              "one .nut, any other name is a directory of PNG frames");
    EXPECT_EQ(target.getPath(), "demo.mkv");
    EXPECT_EQ(target.getContainer(), "matroska");
}

TEST(CaptureTarget, NoNameIsNoCapture) {
    EXPECT_TRUE(CaptureTarget().empty());
    EXPECT_FALSE(CaptureTarget().isVideo());
    // A directory target has no container, so an empty container alone does not mean an empty
    // target.
    CaptureTarget target;
    ASSERT_TRUE(target.assign("frames"));
    EXPECT_FALSE(target.empty());
    EXPECT_FALSE(target.isVideo());
}
