#include "capture/PngFrameSink.h"

#include <stb_image_write.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

struct PngFile {
    std::FILE* file;
    bool failed;
};

// The encoder's own file writing ignores write errors (a full disk would
// leave a broken picture behind as if written), so it writes through here.
void writeChunk(void* context, void* data, int size) {
    auto* out = static_cast<PngFile*>(context);
    const size_t count = static_cast<size_t>(size);
    if (!out->failed && std::fwrite(data, 1, count, out->file) != count) out->failed = true;
}

}  // namespace

PngFrameSink::PngFrameSink(const std::string& directory, int width, int height)
    : directory(directory), width(width), height(height) {}

std::string PngFrameSink::framePath(uint32_t frame) const {
    char name[32];
    std::snprintf(name, sizeof(name), "frame%06u.png", static_cast<unsigned>(frame));
    return directory + "/" + name;
}

bool PngFrameSink::write(const uint8_t* pixels) {
    if (!error.empty()) return false;
    const std::string path = framePath(next);
    // A new file: never one already there, nor through a link into another.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    PngFile out{fd >= 0 ? fdopen(fd, "wb") : nullptr, false};
    if (!out.file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        if (fd >= 0) close(fd);
        return false;
    }
    const bool encoded = stbi_write_png_to_func(writeChunk, &out, width, height, 3, pixels, width * 3) != 0;
    const bool closed = std::fclose(out.file) == 0;
    if (!encoded || out.failed || !closed) {
        error = "cannot write " + path;
        std::remove(path.c_str());
        return false;
    }
    ++next;
    return true;
}

bool PngFrameSink::finish() { return error.empty(); }
