/*
 * Writes the editor's keys as a new document beside the timeline, and a second file with the keys
 * they started from. The constructor settles the folder and the name stem once. write() then
 * builds the text, puts it in a hidden temporary file, renames that to a free name and last writes
 * the base under the name just chosen. The steps share path, which publish() sets and writeBase()
 * reads, and error, which holds the last failure.
 */
#include "dev/RecoveryFile.h"

#include "time/EditorDocument.h"
#include "time/TimelinePrinter.h"
#include "time/TimelineSave.h"
#include "time/TrackContainer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr const char* suffix = ".rocket";
// Numbered names tried before giving up.
constexpr int maxNumber = 1000;

}  // namespace

// A failure leaves located false and its reason in error; existing() then returns an empty list,
// and write() returns false without touching that reason.
RecoveryFile::RecoveryFile(const std::string& timelinePath) { located = locate(timelinePath); }

// The system's reason is added only while errno is not 0, so a failure without one needs errno
// cleared first, as at the end of publish(). Returning false lets callers return the call itself.
bool RecoveryFile::fail(const std::string& what) {
    error = what + (errno ? std::string(": ") + std::strerror(errno) : "");
    return false;
}

// The real timeline file, whose folder takes the recovery file.
bool RecoveryFile::locate(const std::string& timelinePath) {
    std::error_code problem;
    const std::filesystem::path real = std::filesystem::canonical(timelinePath, problem);
    if (problem) {
        error = "cannot find the timeline '" + timelinePath + "': " + problem.message();
        return false;
    }
    timeline = real.string();
    folder = real.parent_path();
    stem = real.stem().string() + "-recovery";
    return true;
}

std::vector<std::string> RecoveryFile::existing() const {
    std::vector<std::string> found;
    if (!located) return found;
    std::error_code problem;
    // With problem passed in, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, problem)) {
        const std::string name = entry.path().filename().string();
        // The size test keeps the subtraction below from wrapping on a name shorter than the
        // suffix. "timeline-recovery-2.rocket" passes; its ".base" companion fails on the ending,
        // and a temporary file fails on its leading dot.
        if (name.rfind(stem, 0) == 0 && name.size() > std::strlen(suffix) &&
            name.compare(name.size() - std::strlen(suffix), std::string::npos, suffix) == 0)
            found.push_back(entry.path().string());
    }
    // The order is that of the text and not of the numbers: "-10" comes before "-2", and the
    // numbered names come before the one without a number, since '-' sorts before '.'.
    std::sort(found.begin(), found.end());
    return found;
}

// Copies just the named tracks into a container of its own and prints that. A name without a
// colon, or one that theirs does not hold, is skipped silently. An empty result tells write() to
// stop.
std::string RecoveryFile::document(const TrackContainer& theirs, const std::vector<std::string>& trackNames,
                                   uint32_t rows) {
    TrackContainer kept;
    for (const std::string& name : trackNames) {
        const size_t colon = name.find(':');
        const TrackSet* set = theirs.getTrackSet(name.substr(0, colon));
        const TrackInterpolate* track =
            set && colon != std::string::npos ? set->getTrack(name.substr(colon + 1)) : nullptr;
        if (!track) continue;
        // A set is made with its first found track, so an instance with no found track stays out
        // of the document.
        if (!kept.getTrackSet(set->getName())) kept.addTrackSet(std::make_unique<TrackSet>(set->getName()));
        auto copy = std::make_unique<TrackInterpolate>(track->getName());
        copy->replaceKeyframes(track->getKeyframes());
        kept.getTrackSet(set->getName())->addTrack(std::move(copy));
    }
    EditorDocument out;
    if (!out.write(kept, rows)) {
        error = out.getError();
        return "";
    }
    return out.getText();
}

bool RecoveryFile::write(const TrackContainer& theirs, const std::vector<std::string>& trackNames, uint32_t rows,
                         const TrackContainer& base) {
    // A value left by an earlier call must not end up in a message about this write.
    errno = 0;
    path.clear();
    if (!located) return false;
    const std::string text = document(theirs, trackNames, rows);
    if (text.empty()) return false;
    std::string temporary;
    if (!writeTemporary(text, temporary)) return false;
    if (!publish(temporary)) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The recovery file is in place by now: when just the base fails, the result is false although
    // getPath() names a complete file.
    return writeBase(base);
}

// The base has the name of the recovery file, which is new, so nothing of
// the user's is replaced.
bool RecoveryFile::writeBase(const TrackContainer& base) {
    const std::string text = "# The keys the editor started from, when it linked or last saved: editor-import takes "
                             "from " + std::filesystem::path(path).filename().string() +
                             " only what the editor changed since.\n" + TimelinePrinter::print(base);
    std::string temporary;
    if (!writeTemporary(text, temporary)) return false;
    if (::rename(temporary.c_str(), (path + ".base").c_str()) == 0) return true;
    // The message is made before the unlink, which could replace the errno it reports.
    fail("cannot rename '" + temporary + "' to '" + path + ".base'");
    ::unlink(temporary.c_str());
    return false;
}

// mkstemp fills in the six X and creates the file readable by its owner alone, hence the fchmod
// below. The file lies in the target's folder, because a rename cannot cross file systems.
bool RecoveryFile::writeTemporary(const std::string& text, std::string& temporary) {
    std::string pattern = (folder / ("." + stem + suffix + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return fail("cannot create a temporary file in '" + folder.string() + "'");
    temporary = pattern;
    // As readable as the timeline it belongs to.
    struct stat original {};
    // The mask drops the execute bits: a timeline with mode 0755 gives 0644. The fsync comes
    // before any rename, so that the final name does not appear ahead of its content.
    const bool ok = ::stat(timeline.c_str(), &original) == 0 && ::fchmod(fd, original.st_mode & 0666) == 0 &&
                    TimelineSave::writeAll(fd, text) && ::fsync(fd) == 0;
    // Closed whether or not the writing worked, so the descriptor does not leak; an error reported
    // this late still counts as a failed write.
    const bool closed = ::close(fd) == 0;
    if (ok && closed) return true;
    fail("cannot write the temporary file '" + temporary + "'");
    ::unlink(temporary.c_str());
    return false;
}

// Renames the temporary file to the first free name; a name that exists is
// never replaced.
bool RecoveryFile::publish(const std::string& temporary) {
    for (int number = 1; number <= maxNumber; ++number) {
        const std::string name = stem + (number > 1 ? "-" + std::to_string(number) : "") + suffix;
        const std::string candidate = (folder / name).string();
        // The test for a free name and the rename are one step, so a file that another process
        // creates in between is not replaced.
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0) {
            path = candidate;
            // The name is in place; a folder that cannot be synced still
            // shows it, so that is not reported as a failure.
            const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
            if (fd >= 0) {
                ::fsync(fd);
                ::close(fd);
            }
            return true;
        }
        // Only a taken name leads on to the next number; another error would come back for each of
        // them.
        if (errno != EEXIST) return fail("cannot rename '" + temporary + "' to '" + candidate + "'");
    }
    // Otherwise the EEXIST of the last try would be added to the message.
    errno = 0;
    return fail("every name up to " + stem + "-" + std::to_string(maxNumber) + suffix + " is taken");
}
