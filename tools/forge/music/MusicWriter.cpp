/*
 * Pulls audio from the synthesizer in blocks, encodes it to a scratch file through libsndfile,
 * then reads that file back, stamps a fixed stream serial into it and hands the bytes to
 * OutputFile. Each step reports failure through the shared error text, which names the target and
 * not the scratch file.
 */
#include "forge/music/MusicWriter.h"

#include "forge/music/OggSerialStamp.h"
#include "forge/OutputFile.h"
#include "forge/music/SampleRate.h"

#include <sndfile.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr double vorbisQuality = 0.6;           // libsndfile's 0..1 scale; keeps the hats' top octave
constexpr uint32_t streamSerial = 0x48414c56u;  // "HALV"
constexpr size_t blockFrames = 8192;

}  // namespace

bool MusicWriter::write(Synthesizer& synthesizer, const std::string& path) {
    target = path;
    scratch = path + ".encoding";
    // Stamping is skipped when encoding fails; the scratch file is removed in either case.
    bool ok = encode(synthesizer) && stampAndStore();
    std::remove(scratch.c_str());
    return ok;
}

bool MusicWriter::encode(Synthesizer& synthesizer) {
    SF_INFO info{};
    info.samplerate = static_cast<int>(sampleRate);
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(scratch.c_str(), SFM_WRITE, &info);
    if (!file) {
        // There is no handle after a failed open, so the null argument asks libsndfile for its
        // global error.
        error = target + ": cannot write the song (" + sf_strerror(nullptr) + ")";
        return false;
    }
    double quality = vorbisQuality;
    // The quality has to be set before the first audio is written, or it has no effect.
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    std::vector<float> block(2 * blockFrames);
    bool ok = true;
    size_t frames = 0;
    // A render result of 0 frames marks the end of the song. A short write counts as a failure and
    // ends the loop.
    while (ok && (frames = synthesizer.render(block.data(), blockFrames)) > 0) {
        ok = sf_writef_float(file, block.data(), static_cast<sf_count_t>(frames)) == static_cast<sf_count_t>(frames);
    }
    if (!ok) error = target + ": writing the song failed (" + sf_strerror(file) + ")";
    // The file is closed even after a failed write, to release the handle; testing ok keeps the
    // first error message from being replaced.
    if (sf_close(file) != 0 && ok) {
        error = target + ": closing the song failed";
        ok = false;
    }
    return ok;
}

bool MusicWriter::stampAndStore() {
    std::ifstream in(scratch, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string reason;
    if (!OggSerialStamp::apply(bytes, streamSerial, reason)) {
        error = target + ": the encoded song is not a clean Ogg stream: " + reason;
        return false;
    }
    return OutputFile::write(target, bytes, error);
}
