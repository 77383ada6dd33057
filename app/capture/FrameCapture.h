// FrameCapture: renders a range of the demo into pictures or a video. Each
// frame, after it is drawn and before the swap, its pixels are read back on
// the drawing thread and queued for a FrameWriter, which stores them on its
// own thread. The target is a video made by ffmpeg, with the production's
// music cut to the range, or a directory of numbered PNG pictures (see
// CaptureTarget). The range's pre-roll frames come first and are neither
// read nor written.
#pragma once

#include "capture/CaptureProgress.h"
#include "capture/CaptureTarget.h"
#include "capture/FrameWriter.h"
#include "capture/MusicCut.h"
#include "RenderRange.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

class CaptureFile;
class SoundData;

class FrameCapture {
public:
    // overwrite: a video replaces a file already at the target's path (see
    // CaptureFile).
    FrameCapture(const CaptureTarget& target, bool overwrite);
    ~FrameCapture();

    // Before anything is loaded: makes sure the output can be written (ffmpeg
    // is there for a video, and is kept for open; the video's size must be
    // even and its name free unless overwrite is given; the directory exists
    // or is made, is writable and holds no frames yet). False with a message
    // otherwise.
    bool prepare(int width, int height);
    // After a prepare: starts the output of the range at the screen's size;
    // song is the production's music (none for a silent production). False
    // with a message when it cannot start.
    bool open(const RenderRange& toRender, int screenWidth, int screenHeight, const SoundData* song);
    // Reads the drawn frame and queues it. False when the capture should
    // stop: every frame is done, the output failed or Ctrl-C was pressed.
    bool onFrame();
    // Completes the output and prints what was written. True when every
    // frame of the range was written. A video that ffmpeg did not complete
    // is said to be incomplete, with ffmpeg's last lines.
    bool finish();

    const std::string& getError() const { return error; }

private:
    std::unique_ptr<FrameSink> openVideo(const SoundData* song);
    void readPixels(FrameWriter::Frame& frame) const;
    double elapsedSeconds() const;

    CaptureTarget target;
    bool overwrite;
    // Where ffmpeg was found for a video.
    std::string ffmpeg;
    RenderRange range;
    int width = 0;
    int height = 0;
    MusicCut music;
    std::unique_ptr<CaptureFile> file;
    std::unique_ptr<FrameWriter> writer;
    std::unique_ptr<CaptureProgress> progress;
    std::chrono::steady_clock::time_point started;
    uint32_t preRolled = 0;
    uint32_t rendered = 0;
    std::string error;
};
