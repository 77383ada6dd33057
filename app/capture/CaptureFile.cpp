/*
 * Writes a video under a temporary name in its final folder and gives it the real name at the end.
 * create comes first, then the video is written to the partial path, and either commit or
 * keepIncomplete settles the name. A non-empty partial means that a temporary file is still this
 * object's to remove, which the destructor does.
 */
#include "capture/CaptureFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

bool CaptureFile::check(const std::string& path, bool overwrite, std::string& error) {
    struct stat info {};
    // lstat looks at a link itself, so a dangling link also counts as something being there.
    if (lstat(path.c_str(), &info) != 0) return true;
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
        error = "Cannot write the video '" + path + "': it is there and not a file";
        return false;
    }
    if (!overwrite) {
        error = "The file '" + path + "' already exists: add --overwrite to replace it, or capture to another name";
        return false;
    }
    return true;
}

CaptureFile::CaptureFile(const std::string& path, bool overwrite) : path(path), overwrite(overwrite) {}

CaptureFile::~CaptureFile() {
    if (fd >= 0) close(fd);
    if (!partial.empty()) unlink(partial.c_str());
}

bool CaptureFile::create() {
    const std::filesystem::path file(path);
    const std::string name = file.filename().string();
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    // The folder is the same as the video's, because a rename cannot cross file systems. The six X
    // are replaced; the suffix after them is "-" and the name, so "out.mp4" has a suffix length of
    // 8.
    std::string pattern = (folder / (".partial-XXXXXX-" + name)).string();
    fd = mkostemps(pattern.data(), static_cast<int>(name.size() + 1), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot create a file beside '" + path + "': " + std::strerror(errno);
        return false;
    }
    partial = pattern;
    // mkostemps makes it private; a video is made as any new file is.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    return true;
}

bool CaptureFile::commit() {
    // Synced before the rename, so the name is not given to data that failed to reach the disk.
    const bool synced = fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    fd = -1;
    if (!synced || !closed) {
        error = "the video '" + partial + "' did not reach the disk whole: " + std::strerror(errno);
        return false;
    }
    const bool named = overwrite ? rename(partial.c_str(), path.c_str()) == 0 : nameIfFree();
    if (!named) {
        error = "cannot name the video '" + path + "' (" + std::strerror(errno) + "): it is kept as '" + partial + "'";
        // Cleared so that the destructor leaves the finished video in place.
        partial.clear();
        return false;
    }
    partial.clear();
    return true;
}

bool CaptureFile::nameIfFree() {
    if (renameat2(AT_FDCWD, partial.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return true;
    // A file system without the flag: a new link fails the same way when the name is taken.
    if (errno != EINVAL || link(partial.c_str(), path.c_str()) != 0) return false;
    // After the link the video has both names; this drops the temporary one.
    unlink(partial.c_str());
    return true;
}

std::string CaptureFile::keepIncomplete() {
    if (fd >= 0) close(fd);
    fd = -1;
    if (nameIfFree()) {
        partial.clear();
        return "The video '" + path + "' is incomplete: it may play up to where it stopped; capture again with "
               "--overwrite to replace it";
    }
    unlink(partial.c_str());
    partial.clear();
    return "The incomplete video was removed: '" + path + "' is as it was";
}
