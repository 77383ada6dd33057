/*
 * Opens a song by trying decoders in turn: libsndfile gets the path or memory block first, and a
 * failure there falls through to the module path, where a probe of the leading bytes must pass
 * before ModuleStream opens the whole song. Each attempt leaves its reason in a local string, and
 * describe joins the two only when both have failed. A success returns at once and leaves
 * failure.reasons untouched.
 */
#include "time/SongDecoder.h"

#include "time/ModuleStream.h"
#include "time/SndfileStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

std::unique_ptr<SongStream> SongDecoder::open(const std::string& path, Failure& failure) {
    std::string sndfileReason;
    // libsndfile's number goes straight into failure.code and the module attempt never alters it,
    // so a caller must test the returned pointer, not the code, for success.
    if (auto stream = SndfileStream::open(path, failure.code, sndfileReason)) return stream;
    std::string moduleReason;
    if (auto stream = openModuleFile(path, moduleReason)) return stream;
    describe(failure, sndfileReason, moduleReason);
    return nullptr;
}

std::unique_ptr<SongStream> SongDecoder::open(const uint8_t* bytes, size_t size, Failure& failure) {
    std::string sndfileReason;
    if (auto stream = SndfileStream::open(bytes, size, failure.code, sndfileReason)) return stream;
    std::string moduleReason;
    if (auto stream = openModule(bytes, size, moduleReason)) return stream;
    describe(failure, sndfileReason, moduleReason);
    return nullptr;
}

// Reads the file's first bytes for the probe, and the whole file only when
// the probe takes it for a module.
std::unique_ptr<SongStream> SongDecoder::openModuleFile(const std::string& path, std::string& reason) {
    // Opening at the end makes tellg give the file size; seekg(0) must then come before the first
    // read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        reason = std::string("cannot open the file: ") + std::strerror(errno);
        return nullptr;
    }
    const std::streamoff end = in.tellg();
    if (end < 0) {
        reason = "cannot read the file";
        return nullptr;
    }
    const auto fileSize = static_cast<uint64_t>(end);
    std::vector<uint8_t> bytes(static_cast<size_t>(std::min<uint64_t>(fileSize, ModuleStream::probeSize())));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) {
        reason = "cannot read the file";
        return nullptr;
    }
    if (!ModuleStream::probe(bytes.data(), bytes.size(), fileSize, reason)) return nullptr;
    const size_t header = bytes.size();
    // resize keeps the probed bytes and the stream already stands just after them, so only the
    // rest is read: a 10000-byte file with a 2000-byte probe reads 8000 more.
    bytes.resize(static_cast<size_t>(fileSize));
    in.read(reinterpret_cast<char*>(bytes.data() + header), static_cast<std::streamsize>(bytes.size() - header));
    if (!in) {
        reason = "cannot read the file";
        return nullptr;
    }
    return ModuleStream::open(bytes.data(), bytes.size(), reason);
}

std::unique_ptr<SongStream> SongDecoder::openModule(const uint8_t* bytes, size_t size, std::string& reason) {
    const size_t header = std::min(size, ModuleStream::probeSize());
    if (!ModuleStream::probe(bytes, header, size, reason)) return nullptr;
    return ModuleStream::open(bytes, size, reason);
}

void SongDecoder::describe(Failure& failure, const std::string& sndfileReason, const std::string& moduleReason) {
    failure.reasons = "libsndfile: " + sndfileReason + "; libopenmpt: " + moduleReason;
}
