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
#include <fstream>
#include <sstream>
#include <vector>

namespace {

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

bool syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

bool TimelineSave::fail(const std::string& what) {
    error = what + (errno ? std::string(": ") + std::strerror(errno) : "");
    if (!temporary.empty()) {
        ::unlink(temporary.c_str());
        temporary.clear();
    }
    return false;
}

bool TimelineSave::write(const std::string& path, const std::string& text) {
    errno = 0;
    temporary.clear();
    std::error_code problem;
    realPath = std::filesystem::canonical(path, problem).string();
    if (problem) {
        realPath = path;
        error = "cannot find '" + path + "': " + problem.message();
        return false;
    }
    if (!writeTemporary(text) || !checkTemporary(text)) return false;
    if (::rename(temporary.c_str(), realPath.c_str()) != 0) return fail("cannot rename '" + temporary + "' over it");
    temporary.clear();
    const std::string folder = std::filesystem::path(realPath).parent_path().string();
    if (!syncFolder(folder)) return fail("written, but its folder '" + folder + "' cannot be synced");
    return true;
}

bool TimelineSave::writeTemporary(const std::string& text) {
    const std::filesystem::path real(realPath);
    std::string pattern = (real.parent_path() / ("." + real.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return fail("cannot create a temporary file beside '" + realPath + "'");
    temporary = pattern;
    struct stat original {};
    const bool ok = ::stat(realPath.c_str(), &original) == 0 && ::fchmod(fd, original.st_mode & 07777) == 0 &&
                    writeAll(fd, text) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed) return fail("cannot write the temporary file '" + temporary + "'");
    return true;
}

// What reached the disk is the whole text and a timeline the parser takes.
bool TimelineSave::checkTemporary(const std::string& text) {
    std::ifstream in(temporary, std::ios::binary);
    std::ostringstream back;
    back << in.rdbuf();
    if (!in || back.str() != text) return fail("the temporary file '" + temporary + "' does not read back as written");
    TrackContainer parsed;
    TimelineParser parser;
    if (!parser.parse(back.str(), parsed)) {
        errno = 0;
        return fail("the text to write does not parse (" + parser.getError() + ")");
    }
    return true;
}
