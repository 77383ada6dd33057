// CaptureTarget: what a capture writes, decided once from the name given to
// --capture. A name ending .mp4, .mkv, .webm or .nut (in any case) is a video
// that ffmpeg writes in that container; a name ending as another video
// container does is refused, as it would otherwise quietly become a
// directory; any other name is a directory of numbered PNG frames. Only the
// last name of the path counts: "clips.mp4/a" is a directory.
#pragma once

#include <string>

class CaptureTarget {
public:
    // Takes the name. False with getError when it names a video container
    // that is not written; the target is then left as it was.
    bool assign(const std::string& name);

    // No capture was asked for.
    bool empty() const { return path.empty(); }
    const std::string& getPath() const { return path; }
    bool isVideo() const { return !container.empty(); }
    // ffmpeg's name of the video's container ("mp4", "matroska", "webm",
    // "nut"); empty for a directory of frames.
    const std::string& getContainer() const { return container; }

    const std::string& getError() const { return error; }

private:
    std::string path;
    std::string container;
    std::string error;
};
