// TimelineSave: reads and replaces a timeline file's text so that the file is
// never seen cut short. The file must be a regular file (or a link to one):
// a device, a FIFO or a folder is refused after a stat, before any open that
// could block or write into it, and a read-only file is refused too.
//
// write() follows a link to the real file, writes a temporary file beside it
// (same folder, same permissions, and the owner and group where it may),
// flushes and syncs it, reads it back and parses it, checks that the real
// file is still the one the caller read, and only then renames it over the
// real file and syncs the folder; the link stays a link. On any failure
// before the rename the temporary file is removed and the real file is as it
// was; after the rename the text is saved, whatever the folder sync says.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TrackContainer;

class TimelineSave {
public:
    TimelineSave();
    ~TimelineSave();

    // A file's modification time and size, as the caller last saw it.
    struct Stamp {
        int64_t modifiedNs = 0;
        int64_t size = -1;
        bool operator==(const Stamp&) const = default;
    };

    // Writes all of text to fd, going on after interruptions; false on an error.
    static bool writeAll(int fd, const std::string& text);

    // Reads a timeline file whole; false with `error` saying why.
    static bool read(const std::string& path, std::string& text, Stamp& stamp, std::string& error);

    // False with getError() saying what failed; the file is then as it was.
    // With `expected`, a file whose stamp is no longer that is not replaced.
    bool write(const std::string& path, const std::string& text, const Stamp* expected = nullptr);
    const std::string& getError() const { return error; }
    // After a write: what went wrong after the rename (the text is saved).
    const std::string& getWarning() const { return warning; }
    // After a write: the stamp of the text written, taken from the temporary
    // file itself, so an edit that lands right after the rename is not taken
    // for ours.
    const Stamp& getWritten() const { return written; }
    // After a write that succeeded: the text written, as read back and parsed.
    std::unique_ptr<TrackContainer> takeParsed();

    // For tests: run just before and just after the rename (another writer
    // saving the file at the worst moment).
    static std::function<void()> beforeRename;
    static std::function<void()> afterRename;

private:
    bool checkTarget();
    bool writeTemporary(const std::string& text);
    bool checkTemporary(const std::string& text);
    bool fail(const std::string& what);

    std::string realPath;
    std::string temporary;
    std::string error;
    std::string warning;
    Stamp written;
    std::unique_ptr<TrackContainer> parsed;
};
