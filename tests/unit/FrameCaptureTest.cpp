#include "../support/CaptureLog.h"
#include "../support/ScratchDirectory.h"
#include "capture/CaptureTarget.h"
#include "capture/FrameCapture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Sets PATH while it lives, then puts the earlier one back.
class ProgramPath {
public:
    explicit ProgramPath(const std::string& path) : had(std::getenv("PATH") != nullptr) {
        if (had) earlier = std::getenv("PATH");
        set(path);
    }
    ~ProgramPath() {
        if (had) {
            setenv("PATH", earlier.c_str(), 1);
        } else {
            unsetenv("PATH");
        }
    }
    ProgramPath(const ProgramPath&) = delete;
    ProgramPath& operator=(const ProgramPath&) = delete;

    void set(const std::string& path) { setenv("PATH", path.c_str(), 1); }

private:
    bool had;
    std::string earlier;
};

CaptureTarget targetAt(const std::filesystem::path& path) {
    CaptureTarget target;
    target.assign(path.string());
    return target;
}

}  // namespace

// ffmpeg is looked for once, before anything is loaded: the video is made by
// the one found then, whatever PATH says when the capture starts.
TEST(FrameCapture, TheVideoIsMadeByTheFfmpegFoundWhenPreparing) {
    ScratchDirectory dir;
    const std::filesystem::path ran = dir / "ran";
    const std::string ffmpeg =
        dir.write("bin/ffmpeg", "#!/bin/sh\n: >'" + ran.string() + "'\nexec /bin/cat >/dev/null\n").string();
    chmod(ffmpeg.c_str(), 0755);
    CaptureLog log;
    FrameCapture capture(targetAt(dir / "clip.mp4"), false);
    RenderRange range;
    range.fps = 10;
    ProgramPath path((dir / "bin").string());
    ASSERT_TRUE(capture.prepare(64, 36)) << capture.getError();
    path.set((dir / "empty").string());
    ASSERT_TRUE(capture.open(range, 64, 36, nullptr)) << capture.getError();
    EXPECT_TRUE(capture.finish());
    EXPECT_TRUE(std::filesystem::exists(ran));
    EXPECT_TRUE(std::filesystem::exists(dir / "clip.mp4"));
    EXPECT_NE(log.text().find("Captured 0 frames to " + (dir / "clip.mp4").string()), std::string::npos)
        << log.text();
}

// Frames need no ffmpeg; a video without one is refused before anything is
// loaded, with the way to frames instead.
TEST(FrameCapture, OnlyAVideoNeedsFfmpeg) {
    ScratchDirectory dir;
    ProgramPath path((dir / "empty").string());
    FrameCapture frames(targetAt(dir / "frames"), false);
    EXPECT_TRUE(frames.prepare(64, 36)) << frames.getError();
    EXPECT_TRUE(std::filesystem::is_directory(dir / "frames"));
    FrameCapture video(targetAt(dir / "clip.webm"), false);
    EXPECT_FALSE(video.prepare(64, 36));
    EXPECT_EQ(video.getError(),
              "ffmpeg was not found, so no video can be made. Install ffmpeg, or capture numbered PNG frames into a "
              "directory instead, for example: --capture frames");
}
