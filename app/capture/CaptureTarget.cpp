/*
 * Decides from the extension of a name whether a capture becomes a video or a directory of frames.
 * assign refuses known but unwritten video extensions first, then stores the path with its
 * container, where an empty container means a directory.
 */
#include "capture/CaptureTarget.h"

#include <cctype>

namespace {

// The extension of the path's last name, in lower case; empty without one.
std::string extensionOf(const std::string& path) {
    const size_t dot = path.rfind('.');
    // A slash after the last dot means the dot belongs to a folder: "clips.mp4/a" has no
    // extension, while "a.b/out.MP4" gives "mp4".
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return "";
    std::string extension = path.substr(dot + 1);
    // tolower is undefined for negative values, which a plain char can hold for bytes outside
    // ASCII.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// ffmpeg's container for a written video's extension; empty for any other.
std::string containerOf(const std::string& extension) {
    static const struct {
        const char* extension;
        const char* container;
    } videos[] = {{"mp4", "mp4"}, {"mkv", "matroska"}, {"webm", "webm"}, {"nut", "nut"}};
    for (const auto& video : videos)
        if (extension == video.extension) return video.container;
    return "";
}

bool isUnwrittenVideo(const std::string& extension) {
    static const char* const containers[] = {"avi", "mov", "qt",  "wmv", "asf", "flv", "f4v", "mpg", "mpeg", "m2v",
                                             "m4v", "ts",  "mts", "m2ts", "vob", "ogv", "3gp", "3g2", "gif", "mxf"};
    for (const char* container : containers)
        if (extension == container) return true;
    return false;
}

}  // namespace

bool CaptureTarget::assign(const std::string& name) {
    const std::string extension = extensionOf(name);
    // Tested before path and container are set, so a refused name leaves the earlier target whole.
    if (isUnwrittenVideo(extension)) {
        error = "Cannot capture to '" + name + "': ." + extension +
                " is not written; a video ends .mp4, .mkv or .webm, a lossless one .nut, any other name is a "
                "directory of PNG frames";
        return false;
    }
    path = name;
    container = containerOf(extension);
    return true;
}
