#include "../support/ScratchDirectory.h"
#include "capture/ChildProcess.h"
#include "InterruptFlag.h"
#include "capture/VideoFrameSink.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

namespace {

// The value that follows an option, or "" when the option is absent.
std::string valueOf(const std::vector<std::string>& args, const std::string& option) {
    const auto found = std::find(args.begin(), args.end(), option);
    return found != args.end() && found + 1 != args.end() ? *(found + 1) : "";
}

// A stand-in for ffmpeg: a shell script that takes the same arguments.
std::string fakeEncoder(const ScratchDirectory& dir, const std::string& body) {
    const std::string path = dir.write("ffmpeg", "#!/bin/sh\n" + body + "\n").string();
    chmod(path.c_str(), 0755);
    return path;
}

VideoFrameSink::Settings smallVideo(const std::string& path, const std::string& container = "mp4") {
    VideoFrameSink::Settings settings;
    settings.path = path;
    settings.container = container;
    settings.width = 64;
    settings.height = 36;
    settings.fps = 10;
    return settings;
}

struct Outcome {
    bool written;  // every frame was taken
    bool complete;
    std::string error;
    std::vector<std::string> details;
};

// Starts the encoder, writes frames (stopping at the first that fails) and finishes.
Outcome encode(const std::string& encoder, const VideoFrameSink::Settings& settings, int frames) {
    VideoFrameSink sink;
    if (!sink.start(encoder, settings)) return {false, false, sink.getError(), {}};
    const std::vector<uint8_t> pixels(static_cast<size_t>(settings.width * settings.height * 3), 128);
    bool written = true;
    for (int i = 0; i < frames && written; ++i) written = sink.write(pixels.data());
    const bool complete = sink.finish();
    return {written, complete, sink.getError(), sink.getDetails()};
}

}  // namespace

// ffmpeg's arguments for each container, with the music and without. The
// output name reaches ffmpeg as one argument with the file protocol, so
// neither a leading '-' nor a ':' can turn it into an option or a protocol,
// and the container comes from the settings, whatever the name ends with.
TEST(VideoFrameSink, ArgumentsFollowTheContainer) {
    const struct {
        const char* container;
        bool music;
        const char* video;  // -c:v
        const char* audio;  // -c:a; "" for none
        bool fragments;     // the MP4 reaches the file fragment by fragment
        long pixelFormats;  // the input's rgb24, then yuv420p unless lossless
    } cases[] = {
        {"mp4", true, "libx264", "aac", true, 2},
        {"mp4", false, "libx264", "", true, 2},
        {"matroska", true, "libx264", "aac", false, 2},
        {"matroska", false, "libx264", "", false, 2},
        {"webm", true, "libvpx-vp9", "libopus", false, 2},
        {"webm", false, "libvpx-vp9", "", false, 2},
        // A piece to be joined keeps the frames' RGB and the music's samples as they are.
        {"nut", true, "utvideo", "pcm_s16le", false, 1},
        {"nut", false, "utvideo", "", false, 1},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.container) + (c.music ? " with music" : " silent");
        VideoFrameSink::Settings settings;
        settings.path = "-y:evil; rm -rf $HOME.mp4";
        settings.container = c.container;
        settings.width = 640;
        settings.height = 360;
        settings.fps = 25;
        if (c.music) settings.audioPath = "/tmp/halvane-music-abc.wav";
        const std::vector<std::string> args = VideoFrameSink::arguments(settings);
        ASSERT_GT(args.size(), 2u) << name;
        EXPECT_EQ(args.front(), "ffmpeg") << name;
        EXPECT_EQ(args.back(), "file:-y:evil; rm -rf $HOME.mp4") << name;
        EXPECT_EQ(args[args.size() - 2], c.container) << name;
        EXPECT_EQ(valueOf(args, "-f"), "rawvideo") << name;
        EXPECT_EQ(valueOf(args, "-video_size"), "640x360") << name;
        EXPECT_EQ(valueOf(args, "-framerate"), "25") << name;
        EXPECT_EQ(valueOf(args, "-pix_fmt"), "rgb24") << name;
        EXPECT_EQ(std::count(args.begin(), args.end(), "-pix_fmt"), c.pixelFormats) << name;
        EXPECT_EQ(valueOf(args, "-c:v"), c.video) << name;
        EXPECT_EQ(valueOf(args, "-c:a"), c.audio) << name;
        EXPECT_EQ(std::count(args.begin(), args.end(), "-i"), c.music ? 2 : 1) << name;
        EXPECT_EQ(std::count(args.begin(), args.end(), "file:/tmp/halvane-music-abc.wav"), c.music ? 1 : 0) << name;
        EXPECT_EQ(std::count(args.begin(), args.end(), "-shortest"), c.music ? 1 : 0) << name;
        EXPECT_EQ(valueOf(args, "-movflags").find("frag_keyframe") != std::string::npos, c.fragments) << name;
        EXPECT_EQ(valueOf(args, "-flush_packets"), "1") << name;
    }
}

// A video is done only when ffmpeg read every frame, ended with status 0 and
// printed no error; otherwise the error says how it ended and its own last
// lines come with it.
TEST(VideoFrameSink, OnlyAnEncoderThatEndsCleanlyCompletesTheVideo) {
    ScratchDirectory dir;
    const struct {
        const char* script;
        bool written;
        bool complete;
        const char* error;
        std::vector<std::string> details;
    } cases[] = {
        {"cat >/dev/null", true, true, "", {}},
        {"cat >/dev/null; echo 'Error closing file out.mp4: No space left on device' >&2", true, false,
         "ffmpeg reported an error", {"ffmpeg: Error closing file out.mp4: No space left on device"}},
        {"cat >/dev/null; printf 'first\\n\\nlast' >&2; exit 1", true, false,
         "ffmpeg could not complete the video (exit code 1)", {"ffmpeg: first", "ffmpeg: last"}},
        {"cat >/dev/null; kill -9 $$", true, false, "ffmpeg was stopped by signal 9", {}},
        {"head -c 1000 >/dev/null; echo 'av_interleaved_write_frame(): No space left on device' >&2; exit 1", false,
         false, "ffmpeg stopped with exit code 1",
         {"ffmpeg: av_interleaved_write_frame(): No space left on device"}},
        {"exec 0<&-; sleep 0.2; exit 0", false, false, "ffmpeg stopped with exit code 0", {}},
    };
    for (const auto& c : cases) {
        const Outcome outcome = encode(fakeEncoder(dir, c.script), smallVideo((dir / "out.mp4").string()), 60);
        EXPECT_EQ(outcome.written, c.written) << c.script;
        EXPECT_EQ(outcome.complete, c.complete) << c.script;
        EXPECT_EQ(outcome.error, c.error) << c.script;
        EXPECT_EQ(outcome.details, c.details) << c.script;
    }
}

// Only the last lines are kept, each cut to a bounded length.
TEST(VideoFrameSink, KeepsTheEncodersLastLines) {
    ScratchDirectory dir;
    const std::string script =
        "cat >/dev/null; i=0; while [ $i -lt 500 ]; do echo \"line $i\" >&2; i=$((i + 1)); done; "
        "head -c 5000 /dev/zero | tr '\\0' x >&2; exit 2";
    const Outcome outcome = encode(fakeEncoder(dir, script), smallVideo((dir / "out.mp4").string()), 3);
    ASSERT_EQ(outcome.details.size(), ChildProcess::keptLines);
    EXPECT_EQ(outcome.details[0], "ffmpeg: line 493");
    EXPECT_EQ(outcome.details[6], "ffmpeg: line 499");
    EXPECT_EQ(outcome.details[7], "ffmpeg: " + std::string(ChildProcess::keptLineLength, 'x'));
}

// ffmpeg itself on a full disk: the MP4 fails only as it is closed, and
// ffmpeg still ends with status 0; the WebM fails as it is written.
TEST(VideoFrameSink, AFullDiskFailsTheVideo) {
    const std::string ffmpeg = ChildProcess::findProgram("ffmpeg");
    if (ffmpeg.empty()) GTEST_SKIP() << "no ffmpeg";
    ScratchDirectory dir;
    for (const char* name : {"mp4", "webm"}) {
        const std::string path = (dir / ("full." + std::string(name))).string();
        std::filesystem::create_symlink("/dev/full", path);
        const Outcome outcome = encode(ffmpeg, smallVideo(path, name), 20);
        EXPECT_FALSE(outcome.complete) << name;
        EXPECT_FALSE(outcome.error.empty()) << name;
        const bool named = std::any_of(outcome.details.begin(), outcome.details.end(), [](const std::string& line) {
            return line.find("No space left on device") != std::string::npos;
        });
        EXPECT_TRUE(named) << name << ": ffmpeg's own words are kept";
    }
}

// An encoder that stops reading blocks the frame's write; a second Ctrl-C
// kills it, the write fails and the video is reported incomplete.
TEST(VideoFrameSink, ASecondInterruptStopsAStalledEncoder) {
    ScratchDirectory dir;
    InterruptFlag flag;
    const std::string encoder = fakeEncoder(dir, "exec sleep 60");
    VideoFrameSink sink;
    ASSERT_TRUE(sink.start(encoder, smallVideo((dir / "out.mp4").string())));
    const auto began = std::chrono::steady_clock::now();
    std::thread writer([&sink] {
        const std::vector<uint8_t> pixels(64 * 36 * 3, 7);
        while (sink.write(pixels.data())) {
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the pipe is full by now
    std::raise(SIGINT);
    EXPECT_TRUE(InterruptFlag::raised());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::raise(SIGINT);
    writer.join();
    EXPECT_FALSE(sink.finish());
    EXPECT_EQ(sink.getError(), "ffmpeg stopped unexpectedly");
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(30));
}
