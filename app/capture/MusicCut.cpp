/*
 * Turns a range of video frames into a matching range of sound samples and copies it, chunk by
 * chunk, into a uniquely named WAV file. The start and length come from integer arithmetic in 64
 * bits, so long ranges do not overflow. A non-empty path means this object owns a file on disk,
 * and each failure after its creation deletes it again.
 */
#include "capture/MusicCut.h"

#include "time/SoundData.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

MusicCut::~MusicCut() { remove(); }

uint64_t MusicCut::firstSample(uint32_t fromMs, int sampleRate) {
    // As the music layer seeks: milliseconds to frames, rounded down.
    return static_cast<uint64_t>(fromMs) * static_cast<uint64_t>(sampleRate) / 1000u;
}

uint64_t MusicCut::sampleCount(uint32_t frames, uint32_t fps, int sampleRate) {
    // Adding half of fps rounds to the nearest sample: 1 frame at 24 fps and 44100 Hz is 1837.5,
    // giving 44112 / 24 = 1838. fps must not be 0.
    return (static_cast<uint64_t>(frames) * static_cast<uint64_t>(sampleRate) + fps / 2) / fps;
}

void MusicCut::remove() {
    if (!path.empty()) unlink(path.c_str());
    path.clear();
}

bool MusicCut::write(const SoundData& song, uint32_t fromMs, uint32_t frames, uint32_t fps) {
    remove();
    song.waitUntilComplete();
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/halvane-music-XXXXXX.wav";
    // The 4 is the length of ".wav", which stays in place while the X's before it are replaced
    // inside name.
    const int fd = mkstemps(name.data(), 4);
    if (fd < 0) {
        error = "cannot create a temporary sound file in " + name.substr(0, name.rfind('/')) + ": " + std::strerror(errno);
        return false;
    }
    path = name;

    SF_INFO info{};
    info.samplerate = song.getSampleRate();
    info.channels = song.getChannels();
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);
    if (!file) {
        close(fd);
        error = std::string("cannot write the temporary sound file: ") + sf_strerror(nullptr);
        remove();
        return false;
    }
    // Float samples beyond full scale are held at the 16-bit limits instead of wrapping round.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);

    const int channels = song.getChannels();
    const int64_t first = static_cast<int64_t>(firstSample(fromMs, song.getSampleRate()));
    const int64_t count = static_cast<int64_t>(sampleCount(frames, fps, song.getSampleRate()));
    constexpr int64_t chunkFrames = 4096;
    std::vector<float> chunk(static_cast<size_t>(chunkFrames * channels));
    bool written = true;
    for (int64_t done = 0; done < count && written; done += chunkFrames) {
        // The last chunk may be shorter: 10000 samples go out as 4096, 4096 and 1808.
        const int64_t n = std::min(chunkFrames, count - done);
        for (int64_t f = 0; f < n; ++f) {
            for (int c = 0; c < channels; ++c) chunk[static_cast<size_t>(f * channels + c)] = song.sample(first + done + f, c);
        }
        written = sf_writef_float(file, chunk.data(), n) == n;
    }
    const bool closed = sf_close(file) == 0;
    if (!written || !closed) {
        // The message is built first, since remove clears path.
        error = "cannot write the temporary sound file " + path;
        remove();
        return false;
    }
    return true;
}
