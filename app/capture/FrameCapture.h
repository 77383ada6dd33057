// FrameCapture: renders a range of the demo into pictures or a video. Each
// frame, after it is drawn and before the swap, its pixels are read back on
// the drawing thread and queued for a FrameWriter, which stores them on its
// own thread. A path ending .mp4, .mkv, .webm or .nut becomes a video made by
// ffmpeg, with the production's music cut to the range; any other path is a
// directory of numbered PNG pictures. The range's pre-roll frames come first
// and are neither read nor written.
#pragma once

#include "capture/CaptureProgress.h"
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
    // Before anything is loaded: makes sure the output can be written (ffmpeg
    // is there for a video, whose size must be even and whose name is free
    // unless overwrite is given; the directory exists or is made, is
    // writable and holds no frames yet). False with a message otherwise.
    static bool prepareTarget(const std::string& path, int width, int height, bool overwrite, std::string& error);

    // overwrite: a video replaces a file already at path (see CaptureFile).
    FrameCapture(const std::string& path, const RenderRange& range, int width, int height, bool overwrite);
    ~FrameCapture();

    // Starts the output; song is the production's music (none for a silent
    // production). False with a message when it cannot start.
    bool open(const SoundData* song);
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

    std::string path;
    RenderRange range;
    int width;
    int height;
    bool overwrite;
    MusicCut music;
    std::unique_ptr<CaptureFile> file;
    std::unique_ptr<FrameWriter> writer;
    std::unique_ptr<CaptureProgress> progress;
    std::chrono::steady_clock::time_point started;
    uint32_t preRolled = 0;
    uint32_t rendered = 0;
    std::string error;
};
