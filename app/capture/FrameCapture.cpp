/*
 * Captures rendered frames as a video made by ffmpeg or as numbered PNG files. prepare checks the
 * target and, for a video, finds ffmpeg, so it has to run before open, which builds the sink, the
 * writer and the progress line. onFrame then skips the pre-roll and hands each further frame to
 * the writer until it returns false. finish waits for the writer's result, gives a video its name
 * and reports how much was written.
 */
#include "capture/FrameCapture.h"

#include "capture/CaptureFile.h"
#include "capture/ChildProcess.h"
#include "InterruptFlag.h"
#include "capture/PngFrameSink.h"
#include "capture/VideoFrameSink.h"

#include "core/Log.h"

#include <GL/glew.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <system_error>

namespace {

const char* const ffmpegMissing =
    "ffmpeg was not found, so no video can be made. Install ffmpeg, or capture numbered PNG frames into a "
    "directory instead, for example: --capture frames";

// Checks that the video could be written, without creating anything. A bare name such as "out.mp4"
// has no parent path and is checked in the current directory.
bool prepareVideo(const std::string& path, int width, int height, bool overwrite, std::string& error) {
    if (width % 2 != 0 || height % 2 != 0) {
        error = "A video needs an even width and height, not " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    const std::filesystem::path file(path);
    const std::filesystem::path directory = file.has_parent_path() ? file.parent_path() : ".";
    // With an error code given, a failed lookup counts as "not a directory" instead of throwing.
    std::error_code ignored;
    if (std::filesystem::is_directory(file, ignored)) {
        error = "Cannot write the video '" + path + "': it is a directory";
        return false;
    }
    if (!std::filesystem::is_directory(directory, ignored) || access(directory.c_str(), W_OK) != 0) {
        error = "Cannot write the video '" + path + "': '" + directory.string() + "' is not a writable directory";
        return false;
    }
    return CaptureFile::check(path, overwrite, error);
}

// A file named as the capture names its frames (frame000000.png, ...).
bool isFrameFile(const std::filesystem::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    // The prefix and ".png" take 9 characters: "frame000000.png" has 15, so 6 digits are cut from
    // position 5. The size test also keeps the subtraction from wrapping on short names.
    const std::string digits = name.size() > 9 ? name.substr(5, name.size() - 9) : "";
    return name.rfind("frame", 0) == 0 && name.size() > 9 && name.compare(name.size() - 4, 4, ".png") == 0 &&
           digits.find_first_not_of("0123456789") == std::string::npos;
}

// Frames of an earlier capture beyond the new count would stay and look like
// part of the new one.
bool holdsFrames(const std::string& path) {
    std::error_code code;
    // A directory that cannot be opened gives an empty iteration here, and so counts as holding no
    // frames.
    for (const auto& entry : std::filesystem::directory_iterator(path, code))
        if (isFrameFile(entry)) return true;
    return false;
}

bool prepareDirectory(const std::string& path, std::string& error) {
    std::error_code code;
    std::filesystem::create_directories(path, code);
    // The directory itself is tested, not the result of creating it, so one that already exists is
    // accepted.
    if (!std::filesystem::is_directory(path) || access(path.c_str(), W_OK) != 0) {
        error = "Cannot write frames into '" + path + "': " +
                (code ? code.message() : std::string("not a writable directory"));
        return false;
    }
    // Refused even when overwriting was asked for, as the overwrite flag is not passed to this
    // check.
    if (holdsFrames(path)) {
        error = "The directory '" + path + "' already holds frames of an earlier capture: remove them first (rm '" +
                path + "'/frame*.png) or capture into another directory";
        return false;
    }
    return true;
}

}  // namespace

FrameCapture::FrameCapture(const CaptureTarget& target, bool overwrite) : target(target), overwrite(overwrite) {}

FrameCapture::~FrameCapture() = default;

bool FrameCapture::prepare(int width, int height) {
    // A directory of frames needs no ffmpeg, so this path works without it.
    if (!target.isVideo()) return prepareDirectory(target.getPath(), error);
    ffmpeg = ChildProcess::findProgram("ffmpeg");
    if (ffmpeg.empty()) {
        error = ffmpegMissing;
        return false;
    }
    return prepareVideo(target.getPath(), width, height, overwrite, error);
}

bool FrameCapture::open(const RenderRange& toRender, int screenWidth, int screenHeight, const SoundData* song) {
    // Set before openVideo, which takes the size and frame rate from these members.
    range = toRender;
    width = screenWidth;
    height = screenHeight;
    std::unique_ptr<FrameSink> sink;
    if (target.isVideo()) {
        sink = openVideo(song);
        if (!sink) return false;
    } else {
        sink = std::make_unique<PngFrameSink>(target.getPath(), width, height);
    }
    Log() << "Capturing " << range.describe() << " at " << width << "x" << height << " to " << target.getPath();
    // The writer takes over the sink, so from here on frames and errors go through it.
    writer = std::make_unique<FrameWriter>(std::move(sink), width, height);
    // The total includes the pre-roll: 30 frames of it before 600 captured ones make 630.
    progress = std::make_unique<CaptureProgress>(std::cerr, range.preRollFrames + range.frames,
                                                 isatty(STDERR_FILENO) != 0);
    // The clock starts after the sink is ready, so the time ffmpeg needs to start does not lower
    // the frame rate shown.
    started = std::chrono::steady_clock::now();
    return true;
}

// The music goes in through a temporary file holding exactly the range.
std::unique_ptr<FrameSink> FrameCapture::openVideo(const SoundData* song) {
    // Created before the sink, which needs the temporary path. If a later step fails, the file
    // stays in this member, and its destructor removes the unfinished video.
    file = std::make_unique<CaptureFile>(target.getPath(), overwrite);
    if (!file->create()) {
        error = "Cannot write the video: " + file->getError();
        return nullptr;
    }
    VideoFrameSink::Settings settings;
    settings.path = file->partialPath();
    settings.container = target.getContainer();
    settings.width = width;
    settings.height = height;
    settings.fps = range.fps;
    if (song) {
        if (!music.write(*song, range.from, range.frames, range.fps)) {
            error = music.getError();
            return nullptr;
        }
        settings.audioPath = music.getPath();
    } else {
        Log() << "The production plays no music: the video has no sound";
    }
    auto sink = std::make_unique<VideoFrameSink>();
    if (!sink->start(ffmpeg, settings)) {
        error = sink->getError();
        return nullptr;
    }
    return sink;
}

// The pre-roll's frames count in the progress, but are not read.
bool FrameCapture::onFrame() {
    // Checked before a frame is acquired, so a failed writer or an interrupt ends the capture
    // without reading another frame.
    if (writer->failed() || InterruptFlag::raised()) return false;
    if (preRolled < range.preRollFrames) {
        ++preRolled;
    } else {
        FrameWriter::Frame* frame = writer->acquire();
        readPixels(*frame);
        writer->submit(frame);
        ++rendered;
    }
    // Counts frames written, not rendered, so the line shows what has really gone out when the
    // writer's thread lags behind.
    progress->update(preRolled + writer->written(), elapsedSeconds());
    // False on the call that reads the last frame of the range: with 600 frames, the 600th read
    // ends the capture.
    return rendered < range.frames;
}

// Rows come bottom first; the writer turns them upright on its thread.
void FrameCapture::readPixels(FrameWriter::Frame& frame) const {
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    // Rows have to be packed without gaps. At a width of 1366 a row has 4098 bytes, which an
    // alignment of 4 would pad to 4100. The earlier value is restored so that other code reading
    // pixels is not affected.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, frame.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
}

double FrameCapture::elapsedSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

bool FrameCapture::finish() {
    // Comes first, because the written count and the video are final only once the writer is done.
    const bool stored = writer->finish();
    const uint32_t written = writer->written();
    progress->finish(preRolled + written, elapsedSeconds());
    // A capture that was stopped early but stored without error is also given its name here; the
    // frame count below then reports it as stopped.
    if (stored && file && !file->commit()) {
        Log(Log::Error) << "Capture failed: " << file->getError();
        return false;
    }
    if (stored && written == range.frames) {
        Log() << "Captured " << written << " frames to " << target.getPath();
        return true;
    }
    for (const std::string& line : writer->getDetails()) Log(Log::Error) << line;
    // A writer error takes precedence over an interrupt. Without either, the frames simply ran out
    // before the range did.
    const std::string reason = !stored ? writer->getError()
                               : InterruptFlag::raised() ? std::string("interrupted")
                                                         : std::string("the demo was ended");
    Log() << "Capture stopped (" << reason << "): " << written << " of " << range.frames << " frames written to "
          << target.getPath();
    // Needed only when storing failed, since in the other case commit has already named the video.
    // For PNG frames there is no file, and those written stay in the directory.
    if (!stored && file) Log(Log::Error) << file->keepIncomplete();
    return false;
}
