// FileStamp: what the development mode compares to notice that a file
// changed: its modification time and size, or that it is absent. One stat
// call, cheap enough to poll a few times a second.
#pragma once

#include <cstdint>
#include <string>

struct FileStamp {
    bool exists = false;
    int64_t modifiedNs = 0;
    int64_t size = 0;

    static FileStamp of(const std::string& path);
    bool operator==(const FileStamp&) const = default;
};
