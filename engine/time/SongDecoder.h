// SongDecoder: picks the decoder of a song by its content, never by its
// name: libsndfile first (WAV, FLAC, Ogg Vorbis, MP3), then libopenmpt for
// tracker modules (MOD, S3M, XM, IT). When neither reads the song, the
// failure keeps libsndfile's error number and each decoder's reason.
#pragma once

#include "time/SongStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class SongDecoder {
public:
    struct Failure {
        int code = 0;        // libsndfile's error number
        std::string reasons; // "libsndfile: ...; libopenmpt: ..."
    };

    static std::unique_ptr<SongStream> open(const std::string& path, Failure& failure);
    static std::unique_ptr<SongStream> open(const uint8_t* bytes, size_t size, Failure& failure);

private:
    static std::unique_ptr<SongStream> openModuleFile(const std::string& path, std::string& reason);
    static std::unique_ptr<SongStream> openModule(const uint8_t* bytes, size_t size, std::string& reason);
    static void describe(Failure& failure, const std::string& sndfileReason, const std::string& moduleReason);
};
