/*
 * Replaces a file in steps that write() runs in a fixed order, stopping at the first that fails.
 * The steps share members: realPath is the file to replace, and a non-empty `temporary` names a
 * file that fail() must still remove. errno is part of the protocol too: fail() appends its text
 * unless it is 0, so checks that are not about a system call set it to 0 first. read() and
 * writeAll() are static and use none of this state.
 */
#include "time/TimelineSave.h"

#include "time/TimelineParser.h"
#include "time/TrackContainer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

std::function<void()> TimelineSave::beforeRename;
std::function<void()> TimelineSave::afterRename;

bool TimelineSave::writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // write() may take less than it was offered. If 4 of 10 bytes go out, the next turn offers
        // the 6 that start at offset 4.
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        // Zero counts as a failure as well, so the loop cannot spin without progress.
        if (wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

namespace {

// Syncing the folder is what makes the rename itself last through a power cut; syncing the file
// covers only its content.
bool syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

TimelineSave::Stamp stampOf(const struct stat& status) {
    // The seconds are widened before the multiplication so that it is done in 64 bits: 2 s and 5
    // ns become 2000000005.
    return {static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
            static_cast<int64_t>(status.st_size)};
}

// Why the file at path cannot be a timeline: absent, or not a regular file.
std::string kindProblem(const std::string& path, struct stat& status) {
    // stat() follows links, so a link to a regular file passes.
    if (::stat(path.c_str(), &status) != 0) return std::string("cannot be read: ") + std::strerror(errno);
    if (!S_ISREG(status.st_mode)) {
        return S_ISDIR(status.st_mode)    ? "is a folder, not a timeline file"
               : S_ISFIFO(status.st_mode) ? "is a FIFO, not a timeline file"
                                          : "is a device or special file, not a timeline file";
    }
    return "";
}

// The owner and group stay where we may set them: root may set both, others
// at most a group they belong to. Otherwise the file is the saver's, as any
// file it creates.
void keepOwner(int fd, const struct stat& original) {
    if (::fchown(fd, original.st_uid, original.st_gid) == 0) return;
    // An owner of -1 leaves the user unchanged and sets the group alone. If this fails too, the
    // save still goes on.
    if (::fchown(fd, static_cast<uid_t>(-1), original.st_gid) == 0) return;
}

bool readAll(int fd, std::string& text) {
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        // Only a read of 0 bytes marks the end of the file; shorter chunks before that are normal.
        if (got == 0) return true;
        text.append(chunk, static_cast<size_t>(got));
    }
}

}  // namespace

bool TimelineSave::read(const std::string& path, std::string& text, Stamp& stamp, std::string& error) {
    struct stat status {};
    error = kindProblem(path, status);
    if (!error.empty()) return false;
    // Not blocking: the file may have been swapped for a FIFO since the stat.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // The type is checked again on the open descriptor, because the path may name another file by
    // now. This also refills `status`, so the stamp belongs to the file that is read.
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = fd < 0 ? std::string("cannot be read: ") + std::strerror(errno) : "is not a regular file";
        if (fd >= 0) ::close(fd);
        return false;
    }
    text.clear();
    const bool whole = readAll(fd, text);
    // The message is built before close(), which may change errno.
    if (!whole) error = std::string("cannot be read: ") + std::strerror(errno);
    ::close(fd);
    // `status` dates from before the reading. An edit that changes the time or size meanwhile
    // leaves this stamp outdated, and a write() that expects it then refuses to replace the file.
    stamp = stampOf(status);
    return whole;
}

bool TimelineSave::fail(const std::string& what) {
    // Built before unlink(), which may overwrite errno.
    error = what + (errno ? std::string(": ") + std::strerror(errno) : "");
    if (!temporary.empty()) {
        ::unlink(temporary.c_str());
        temporary.clear();
    }
    return false;
}

// The real file is a regular file we may replace.
bool TimelineSave::checkTarget() {
    struct stat status {};
    const std::string problem = kindProblem(realPath, status);
    // `problem` already holds any system error text, so fail() must not add it again.
    errno = 0;
    if (!problem.empty()) return fail("'" + realPath + "' " + problem);
    // The mode bits are tested as well as access(), because access() lets root write to a file
    // that has no write bit at all.
    if ((status.st_mode & 0222) == 0 || ::access(realPath.c_str(), W_OK) != 0) {
        errno = 0;
        return fail("'" + realPath + "' is read-only");
    }
    return true;
}

// Constructor and destructor are defined here, where TrackContainer is complete, as the unique_ptr
// member needs to delete it.
TimelineSave::TimelineSave() = default;

TimelineSave::~TimelineSave() = default;

// Moves the container out, so a second call gives null until another write fills it.
std::unique_ptr<TrackContainer> TimelineSave::takeParsed() { return std::move(parsed); }

bool TimelineSave::write(const std::string& path, const std::string& text, const Stamp* expected) {
    errno = 0;
    temporary.clear();
    warning.clear();
    std::error_code problem;
    // canonical() fails for a path that does not exist, so a save never creates a new timeline.
    realPath = std::filesystem::canonical(path, problem).string();
    if (problem) {
        realPath = path;
        error = "cannot find '" + path + "': " + problem.message();
        return false;
    }
    if (!checkTarget() || !writeTemporary(text) || !checkTemporary(text)) return false;
    if (beforeRename) beforeRename();
    struct stat now {};
    // A null `expected` skips the comparison. A file that has vanished counts as changed.
    if (expected && (::stat(realPath.c_str(), &now) != 0 || !(stampOf(now) == *expected))) {
        errno = 0;
        return fail("'" + realPath + "' changed on disk while it was being saved");
    }
    if (::rename(temporary.c_str(), realPath.c_str()) != 0) return fail("cannot rename '" + temporary + "' over it");
    // The temporary name is gone after the rename, so there is nothing left for fail() to remove.
    temporary.clear();
    if (afterRename) afterRename();
    const std::string folder = std::filesystem::path(realPath).parent_path().string();
    if (!syncFolder(folder)) {
        warning = "its folder '" + folder + "' cannot be synced (" + std::strerror(errno) +
                  "), so a power cut could still bring back the old text";
    }
    return true;
}

bool TimelineSave::writeTemporary(const std::string& text) {
    const std::filesystem::path real(realPath);
    // For "/show/demo.txt" the pattern is "/show/.demo.txt.XXXXXX"; mkstemp() replaces the X's in
    // place. The same folder matters because rename() cannot cross file systems.
    std::string pattern = (real.parent_path() / ("." + real.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return fail("cannot create a temporary file beside '" + realPath + "'");
    // Recorded as soon as the file exists, so that each failure below removes it.
    temporary = pattern;
    struct stat original {};
    bool ok = ::stat(realPath.c_str(), &original) == 0;
    // The mode after the owner, which may clear set-id bits.
    if (ok) keepOwner(fd, original);
    struct stat status {};
    // mkstemp() creates the file for its owner alone, hence the copied mode. The sync must come
    // before the rename, or a power cut could leave the new name on incomplete content. fstat()
    // comes last so that the stamp includes the writing.
    ok = ok && ::fchmod(fd, original.st_mode & 07777) == 0 && writeAll(fd, text) && ::fsync(fd) == 0 &&
         ::fstat(fd, &status) == 0;
    // Closed even after a failure, and a failed close counts as a failed write.
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed) return fail("cannot write the temporary file '" + temporary + "'");
    written = stampOf(status);
    return true;
}

// What reached the disk is the whole text and a timeline the parser takes.
bool TimelineSave::checkTemporary(const std::string& text) {
    std::string back;
    Stamp ignored;
    std::string problem;
    if (!read(temporary, back, ignored, problem) || back != text) {
        return fail("the temporary file '" + temporary + "' does not read back as written");
    }
    parsed = std::make_unique<TrackContainer>();
    TimelineParser parser;
    if (!parser.parse(back, *parsed)) {
        errno = 0;
        return fail("the text to write does not parse (" + parser.getError() + ")");
    }
    return true;
}
