/*
 * Packs one stat call into a stamp; when stat fails for whatever reason, the result equals that of
 * an absent file.
 */
#include "dev/FileStamp.h"

#include <sys/stat.h>

FileStamp FileStamp::of(const std::string& path) {
    struct stat status {};
    // The empty braces give the default stamp, so exists is false and two failed calls compare
    // equal.
    if (stat(path.c_str(), &status) != 0) return {};
    return {true, static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
            static_cast<int64_t>(status.st_size)};
}
