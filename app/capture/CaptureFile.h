// CaptureFile: the file a video capture makes. The video is written into a
// new file beside it, created for the purpose (so never through a link, never
// into another file), and takes the file's name only once it is complete: a
// link at the name is then replaced itself, its target left alone, and a
// file there is replaced only when overwriting was asked for. An incomplete
// video takes the name only when the name is free, so no earlier file is lost.
#pragma once

#include <string>

class CaptureFile {
public:
    // Before anything is loaded: false with a message when something is at
    // path and overwrite is not given, or when it is neither a file nor a
    // link (a folder, a device, a FIFO: a video never replaces those).
    static bool check(const std::string& path, bool overwrite, std::string& error);

    CaptureFile(const std::string& path, bool overwrite);
    // Removes the video under its temporary name when it got no name.
    ~CaptureFile();

    CaptureFile(const CaptureFile&) = delete;
    CaptureFile& operator=(const CaptureFile&) = delete;

    // Creates the new file beside path; false with getError.
    bool create();
    // Where the video is written until it is named (it ends as path does,
    // so its extension names the same container).
    const std::string& partialPath() const { return partial; }
    // Gives the complete video its name. False with getError, the video then
    // kept under partialPath.
    bool commit();
    // For a video that is not complete: one line saying where it is (under
    // path when the name is free, else removed, path left as it was).
    std::string keepIncomplete();

    const std::string& getError() const { return error; }

private:
    // Renames the video to path unless something is there; false otherwise.
    bool nameIfFree();

    std::string path;
    bool overwrite;
    std::string partial;
    int fd = -1;
    std::string error;
};
