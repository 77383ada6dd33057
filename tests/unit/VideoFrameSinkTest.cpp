#include "VideoFrameSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The value that follows an option, or "" when the option is absent.
std::string valueOf(const std::vector<std::string>& args, const std::string& option) {
    const auto found = std::find(args.begin(), args.end(), option);
    return found != args.end() && found + 1 != args.end() ? *(found + 1) : "";
}

}  // namespace

TEST(VideoFrameSink, ContainerFollowsTheExtension) {
    EXPECT_EQ(VideoFrameSink::containerFor("demo.mp4"), "mp4");
    EXPECT_EQ(VideoFrameSink::containerFor("out/Demo.MKV"), "matroska");
    EXPECT_EQ(VideoFrameSink::containerFor("a.b/demo.webm"), "webm");
    EXPECT_EQ(VideoFrameSink::containerFor("part1.nut"), "nut");
    for (const char* frames : {"frames", "frames.png", "clip.mp4/", "mp4", "a.mp4/frames", "demo.mp4.d"}) {
        EXPECT_EQ(VideoFrameSink::containerFor(frames), "") << frames;
    }
}

// The output name reaches ffmpeg as one argument with the file protocol, so
// neither a leading '-' nor a ':' can turn it into an option or a protocol.
TEST(VideoFrameSink, ArgumentsNameTheOutputAsAFileAndMuxTheMusic) {
    VideoFrameSink::Settings settings;
    settings.path = "-y:evil; rm -rf $HOME.mp4";
    settings.width = 640;
    settings.height = 360;
    settings.fps = 25;
    settings.audioPath = "/tmp/halvane-music-abc.wav";
    const std::vector<std::string> args = VideoFrameSink::arguments(settings);
    ASSERT_FALSE(args.empty());
    EXPECT_EQ(args.front(), "ffmpeg");
    EXPECT_EQ(args.back(), "file:-y:evil; rm -rf $HOME.mp4");
    EXPECT_EQ(args[args.size() - 2], "mp4");
    EXPECT_EQ(valueOf(args, "-video_size"), "640x360");
    EXPECT_EQ(valueOf(args, "-framerate"), "25");
    EXPECT_EQ(valueOf(args, "-pix_fmt"), "rgb24");
    EXPECT_EQ(valueOf(args, "-c:v"), "libx264");
    EXPECT_EQ(valueOf(args, "-c:a"), "aac");
    EXPECT_NE(valueOf(args, "-movflags").find("frag_keyframe"), std::string::npos);
    EXPECT_EQ(valueOf(args, "-flush_packets"), "1");
    EXPECT_NE(std::find(args.begin(), args.end(), "file:/tmp/halvane-music-abc.wav"), args.end());
    EXPECT_NE(std::find(args.begin(), args.end(), "-shortest"), args.end());
}

TEST(VideoFrameSink, WebmTakesVp9AndOpusASilentVideoNoAudio) {
    VideoFrameSink::Settings settings;
    settings.path = "demo.webm";
    settings.width = 1280;
    settings.height = 720;
    settings.audioPath = "/tmp/cut.wav";
    std::vector<std::string> args = VideoFrameSink::arguments(settings);
    EXPECT_EQ(valueOf(args, "-c:v"), "libvpx-vp9");
    EXPECT_EQ(valueOf(args, "-c:a"), "libopus");
    EXPECT_EQ(valueOf(args, "-movflags"), "");

    settings.path = "demo.mkv";
    settings.audioPath.clear();
    args = VideoFrameSink::arguments(settings);
    EXPECT_EQ(valueOf(args, "-f"), "rawvideo");
    EXPECT_EQ(args[args.size() - 2], "matroska");
    EXPECT_EQ(std::count(args.begin(), args.end(), "-i"), 1);
    EXPECT_EQ(valueOf(args, "-c:a"), "");
    EXPECT_EQ(std::find(args.begin(), args.end(), "-shortest"), args.end());
}

// A piece to be joined keeps the frames' RGB and the music's samples as they are.
TEST(VideoFrameSink, NutIsLosslessPicturesAndSound) {
    VideoFrameSink::Settings settings;
    settings.path = "part1.nut";
    settings.width = 1280;
    settings.height = 720;
    settings.audioPath = "/tmp/cut.wav";
    const std::vector<std::string> args = VideoFrameSink::arguments(settings);
    EXPECT_EQ(valueOf(args, "-c:v"), "utvideo");
    EXPECT_EQ(std::count(args.begin(), args.end(), "-pix_fmt"), 1);  // the input's rgb24 only
    EXPECT_EQ(valueOf(args, "-c:a"), "pcm_s16le");
    EXPECT_EQ(args[args.size() - 2], "nut");
}
