#include "capture/VideoFrameSink.h"

#include "InterruptFlag.h"

std::vector<std::string> VideoFrameSink::arguments(const Settings& settings) {
    const std::string& container = settings.container;
    const bool webm = container == "webm";
    // Lossless pictures and sound, for pieces that are joined and encoded later.
    const bool lossless = container == "nut";
    std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostats", "-y",
                                     "-f", "rawvideo", "-pix_fmt", "rgb24",
                                     "-video_size", std::to_string(settings.width) + "x" + std::to_string(settings.height),
                                     "-framerate", std::to_string(settings.fps), "-i", "pipe:0"};
    const bool audio = !settings.audioPath.empty();
    if (audio) args.insert(args.end(), {"-i", "file:" + settings.audioPath});
    args.insert(args.end(), {"-map", "0:v"});
    if (audio) args.insert(args.end(), {"-map", "1:a"});
    if (webm) {
        args.insert(args.end(), {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-crf", "30",
                                 "-b:v", "0"});
    } else if (lossless) {
        args.insert(args.end(), {"-c:v", "utvideo"});
    } else {
        // tools/export-parallel.sh encodes joined pieces with the same settings.
        args.insert(args.end(), {"-c:v", "libx264", "-preset", "veryfast", "-crf", "18"});
    }
    if (!lossless) args.insert(args.end(), {"-pix_fmt", "yuv420p"});
    if (audio) {
        if (webm) {
            args.insert(args.end(), {"-c:a", "libopus", "-b:a", "160k"});
        } else if (lossless) {
            args.insert(args.end(), {"-c:a", "pcm_s16le"});
        } else {
            args.insert(args.end(), {"-c:a", "aac", "-b:a", "192k"});
        }
        // An interrupted capture ends the sound with the picture.
        args.push_back("-shortest");
    }
    // Each fragment (or cluster) reaches the file as soon as it is complete,
    // so an encoder that dies leaves a file that plays up to there. The first
    // MP4 fragment is held until its edit lists are known, which keeps the
    // picture and the sound starting together.
    if (container == "mp4") {
        args.insert(args.end(), {"-movflags", "+frag_keyframe+empty_moov+delay_moov+default_base_moof"});
    }
    args.insert(args.end(), {"-flush_packets", "1", "-f", container, "file:" + settings.path});
    return args;
}

bool VideoFrameSink::start(const std::string& ffmpeg, const Settings& settings) {
    frameBytes = static_cast<size_t>(settings.width) * static_cast<size_t>(settings.height) * 3;
    if (!encoder.start(ffmpeg, arguments(settings))) {
        error = encoder.getError();
        return false;
    }
    InterruptFlag::stopOnRepeat(encoder.processId());
    // Drawing has short stretches where the renderer's threads wait for each
    // other; an encoder that gives way to drawing still has frames queued to
    // fill them, so both processors stay busy and the capture ends sooner.
    encoder.lowerPriority(10);
    return true;
}

bool VideoFrameSink::write(const uint8_t* pixels) {
    if (!error.empty()) return false;
    if (encoder.write(pixels, frameBytes)) return true;
    // Its exit code tells more than the broken pipe.
    const int code = endEncoder();
    error = "ffmpeg stopped " + (code < 0 ? std::string("unexpectedly") : "with exit code " + std::to_string(code));
    return false;
}

// ffmpeg can end with status 0 although the file was not written whole (an
// MP4 on a full disk fails only as it is closed), so a line on its standard
// error, where it prints nothing but errors, fails the video as well.
bool VideoFrameSink::finish() {
    if (!error.empty()) return false;
    const int code = endEncoder();
    if (code < 0) {
        error = "ffmpeg was stopped" +
                (encoder.endSignal() > 0 ? " by signal " + std::to_string(encoder.endSignal()) : std::string());
    } else if (code != 0) {
        error = "ffmpeg could not complete the video (exit code " + std::to_string(code) + ")";
    } else if (!details.empty()) {
        error = "ffmpeg reported an error";
    }
    return error.empty();
}

int VideoFrameSink::endEncoder() {
    const int code = encoder.finish();
    InterruptFlag::stopOnRepeat(0);
    for (const std::string& line : encoder.lastLines()) details.push_back("ffmpeg: " + line);
    return code;
}
