/*
 * Decodes a song to float frames through libsndfile, either from a path or from bytes in memory.
 * Both open functions fill a stream and hand it to adopt, which alone decides whether the caller
 * gets it or an error. For memory, libsndfile calls the functions below, which act on the stream's
 * own MemoryFile.
 */
#include "time/SndfileStream.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

// A read-only memory block seen through libsndfile's virtual I/O.
struct SndfileStream::MemoryFile {
    std::vector<uint8_t> bytes;
    // Stays within 0..size(): memorySeek clamps it and memoryRead advances it by no more than what
    // is left.
    sf_count_t position = 0;

    sf_count_t size() const { return static_cast<sf_count_t>(bytes.size()); }
};

namespace {

using MemoryFile = SndfileStream::MemoryFile;

sf_count_t memoryLength(void* user) { return static_cast<MemoryFile*>(user)->size(); }

sf_count_t memorySeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    // SEEK_SET keeps this base of 0.
    sf_count_t base = 0;
    if (whence == SEEK_CUR) base = file->position;
    if (whence == SEEK_END) base = file->size();
    // In a block of 100 bytes, seeking 20 on from position 90 stops at 100.
    file->position = std::clamp<sf_count_t>(base + offset, 0, file->size());
    return file->position;
}

sf_count_t memoryRead(void* destination, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    // A request for 32 bytes at position 90 of 100 gets 10. The upper bound cannot be negative, as
    // clamp requires, because position never passes the size.
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, file->size() - file->position);
    // An empty song has no bytes to point at, and memcpy takes no null source.
    if (n > 0) std::memcpy(destination, file->bytes.data() + file->position, static_cast<size_t>(n));
    file->position += n;
    return n;
}

sf_count_t memoryWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t memoryTell(void* user) { return static_cast<MemoryFile*>(user)->position; }

}  // namespace

SndfileStream::~SndfileStream() {
    // Members are destroyed after this body, so the memory block still exists while libsndfile
    // closes the handle that refers to it.
    if (file) sf_close(file);
}

std::unique_ptr<SndfileStream> SndfileStream::open(const std::string& path, int& error, std::string& reason) {
    std::unique_ptr<SndfileStream> stream(new SndfileStream);
    SF_INFO info{};
    stream->file = sf_open(path.c_str(), SFM_READ, &info);
    // Copied before the open is known to have worked; adopt tests the handle before it looks at
    // these values.
    stream->channels = info.channels;
    stream->sampleRate = info.samplerate;
    stream->announced = info.frames;
    return adopt(std::move(stream), error, reason);
}

std::unique_ptr<SndfileStream> SndfileStream::open(const uint8_t* bytes, size_t size, int& error,
                                                   std::string& reason) {
    std::unique_ptr<SndfileStream> stream(new SndfileStream);
    stream->memory = std::make_unique<MemoryFile>();
    // The stream takes its own copy, so the caller may free its bytes as soon as open returns.
    stream->memory->bytes.assign(bytes, bytes + size);
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    SF_INFO info{};
    // The callbacks get the address of the heap block, which stays the same when the stream's
    // pointer is moved into adopt.
    stream->file = sf_open_virtual(&io, SFM_READ, &info, stream->memory.get());
    stream->channels = info.channels;
    stream->sampleRate = info.samplerate;
    stream->announced = info.frames;
    return adopt(std::move(stream), error, reason);
}

// The stream when libsndfile opened it with a usable format; otherwise null
// with libsndfile's error number and message.
std::unique_ptr<SndfileStream> SndfileStream::adopt(std::unique_ptr<SndfileStream> stream, int& error,
                                                    std::string& reason) {
    if (!stream->file) {
        // Without a handle, sf_error reports the last failed open, so it has to be asked before
        // another file is opened. Should it give 0, a format error stands in, so a null stream
        // never comes with error 0.
        const int code = sf_error(nullptr);
        error = code != 0 ? code : SF_ERR_UNRECOGNISED_FORMAT;
        reason = code != 0 ? sf_strerror(nullptr) : sf_error_number(error);
        return nullptr;
    }
    // A returned stream has at least one channel and a positive sample rate. On rejection the
    // unique_ptr destroys the stream, which closes the handle.
    if (stream->channels <= 0 || stream->sampleRate <= 0) {
        error = SF_ERR_MALFORMED_FILE;
        reason = sf_error_number(error);
        return nullptr;
    }
    error = 0;
    reason.clear();
    return stream;
}

// Counts are in frames, not samples: 1024 stereo frames need room for 2048 floats in out.
int64_t SndfileStream::read(float* out, int64_t frames) { return sf_readf_float(file, out, frames); }

int SndfileStream::getError() const { return sf_error(file); }
