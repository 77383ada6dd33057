/*
 * Checks the sink that writes raw RGB frames as numbered PNG files into a directory. Each write()
 * takes the next number from 0, and finish() tells whether the frames went out. The tests read the
 * files back, and also cover a directory that does not exist and names that are already taken.
 */
#include "../support/ScratchDirectory.h"
#include "capture/PngFrameSink.h"

#include <gtest/gtest.h>

#include <stb_image.h>

#include <filesystem>
#include <vector>

TEST(PngFrameSink, WritesNumberedPicturesOfTheFrames) {
    ScratchDirectory dir;
    PngFrameSink sink(dir.path().string(), 3, 2);
    EXPECT_EQ(sink.framePath(12), dir.path().string() + "/frame000012.png");
    for (uint8_t n = 0; n < 3; ++n) {
        std::vector<uint8_t> pixels(3 * 2 * 3);
        // Byte i of frame n is n * 40 + i, so the 18 bytes of frame 2 run from 80 to 97.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(n * 40 + i);
        ASSERT_TRUE(sink.write(pixels.data())) << sink.getError();
    }
    EXPECT_TRUE(sink.finish());
    int w = 0, h = 0, channels = 0;
    // The last argument 0 keeps the file's own channel count, so the 3 checked below comes from
    // the PNG.
    stbi_uc* decoded = stbi_load(sink.framePath(2).c_str(), &w, &h, &channels, 0);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(channels, 3);
    EXPECT_EQ(decoded[0], 80);    // top-left red
    EXPECT_EQ(decoded[17], 97);  // bottom-right blue
    stbi_image_free(decoded);
    EXPECT_FALSE(std::filesystem::exists(sink.framePath(3)));
}

TEST(PngFrameSink, AFrameThatCannotBeWrittenFailsTheSink) {
    ScratchDirectory dir;
    PngFrameSink sink((dir / "missing").string(), 1, 1);
    const uint8_t pixel[3] = {1, 2, 3};
    EXPECT_FALSE(sink.write(pixel));
    EXPECT_NE(sink.getError().find("frame000000.png"), std::string::npos) << sink.getError();
    // A failed write stays with the sink: finish() reports it too.
    EXPECT_FALSE(sink.finish());
}

// A link or a file already at a frame's name is never written through or
// over: the file it points to keeps its bytes and the sink fails.
TEST(PngFrameSink, NeverWritesThroughALinkOrOverAFile) {
    ScratchDirectory dir;
    const std::string kept = dir.write("kept.txt", "the user's file").string();
    PngFrameSink sink(dir.path().string(), 1, 1);
    std::filesystem::create_symlink(kept, sink.framePath(0));
    dir.write("frame000001.png", "an earlier frame");
    const uint8_t pixel[3] = {1, 2, 3};
    EXPECT_FALSE(sink.write(pixel));
    EXPECT_EQ(ScratchDirectory::read(kept), "the user's file");

    PngFrameSink second(dir.path().string(), 1, 1);
    // Removes the link itself, not kept.txt. Frame 0 can then be written, and the second write
    // meets the file at frame 1.
    std::filesystem::remove(second.framePath(0));
    ASSERT_TRUE(second.write(pixel)) << second.getError();
    EXPECT_FALSE(second.write(pixel));
    EXPECT_EQ(ScratchDirectory::read(second.framePath(1)), "an earlier frame");
}
