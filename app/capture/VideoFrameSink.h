// VideoFrameSink: pipes raw RGB frames to the ffmpeg command, which encodes
// them (H.264 in .mp4 and .mkv, VP9 in .webm, lossless Ut Video in .nut) and
// muxes in a sound file cut to the same range.
//
// The file is written so that it plays up to its last complete part when
// the encoder stops early (an MP4 in fragments). The video is complete only
// when ffmpeg ended with status 0 and printed no error; otherwise its last
// lines are the sink's details. While it runs, a second Ctrl-C kills it.
#pragma once

#include "capture/ChildProcess.h"
#include "capture/FrameSink.h"

#include <cstdint>
#include <string>
#include <vector>

class VideoFrameSink : public FrameSink {
public:
    struct Settings {
        std::string path;
        // ffmpeg's name of the container (see CaptureTarget::getContainer).
        std::string container;
        int width = 0;
        int height = 0;
        uint32_t fps = 60;
        // A sound file for the audio stream; none for a silent video.
        std::string audioPath;
    };

    // ffmpeg's argument vector (program name first). The output name is
    // given as "file:" + path, so ffmpeg never reads it as an option or a
    // protocol.
    static std::vector<std::string> arguments(const Settings& settings);

    // Starts ffmpeg (a full path); false with the reason when it cannot run.
    bool start(const std::string& ffmpeg, const Settings& settings);
    bool write(const uint8_t* pixels) override;
    // Ends ffmpeg's input and waits for it to complete the file.
    bool finish() override;

private:
    // Waits for ffmpeg to end and keeps its last lines; its exit code.
    int endEncoder();

    ChildProcess encoder;
    size_t frameBytes = 0;
};
