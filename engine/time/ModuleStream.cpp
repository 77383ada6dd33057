/*
 * Renders a tracker module through libopenmpt's C interface. open loads the module and gives the
 * handle to a new stream, which owns it until the destructor. The constructor works out the length
 * in frames, and read counts its output against that length, so the stream never delivers more
 * frames than it announced.
 */
#include "time/ModuleStream.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>

namespace {

// libopenmpt's own message of an error code, or a fallback.
std::string describe(int error, const char* message) {
    // The message stays the caller's to free; only the string fetched below is freed here, once it
    // has been copied.
    if (message && *message) return message;
    const char* text = openmpt_error_string(error);
    std::string result = text ? text : "unknown error";
    openmpt_free_string(text);
    return result;
}

}  // namespace

// A length beyond any song's (the decoder stops far sooner) counts as unknown.
ModuleStream::ModuleStream(openmpt_module* module) : module(module) {
    constexpr double longestSeconds = 1e6;
    const double seconds = openmpt_module_get_duration_seconds(module);
    // Infinity and NaN fail these comparisons too, so llround gets only a value it can represent.
    // A song of 2.5 seconds announces 110250 frames; an unknown length leaves 0.
    if (seconds > 0.0 && seconds < longestSeconds) announced = std::llround(seconds * sampleRate);
}

ModuleStream::~ModuleStream() { openmpt_module_destroy(module); }

size_t ModuleStream::probeSize() { return openmpt_probe_file_header_get_recommended_size(); }

bool ModuleStream::probe(const uint8_t* header, size_t size, uint64_t fileSize, std::string& reason) {
    int error = 0;
    const char* message = nullptr;
    const int result = openmpt_probe_file_header(OPENMPT_PROBE_FILE_HEADER_FLAGS_DEFAULT, header, size, fileSize,
                                                 openmpt_log_func_silent, nullptr, openmpt_error_func_ignore,
                                                 nullptr, &error, &message);
    switch (result) {
        case OPENMPT_PROBE_FILE_HEADER_RESULT_SUCCESS: reason.clear(); break;
        case OPENMPT_PROBE_FILE_HEADER_RESULT_FAILURE: reason = "not a module format it knows"; break;
        case OPENMPT_PROBE_FILE_HEADER_RESULT_WANTMOREDATA: reason = "too short for a module"; break;
        default: reason = describe(error, message); break;
    }
    // Freed only after the switch, because describe may still read the message there.
    openmpt_free_string(message);
    return result == OPENMPT_PROBE_FILE_HEADER_RESULT_SUCCESS;
}

std::unique_ptr<ModuleStream> ModuleStream::open(const uint8_t* bytes, size_t size, std::string& reason) {
    int error = 0;
    const char* message = nullptr;
    openmpt_module* module = openmpt_module_create_from_memory2(bytes, size, openmpt_log_func_silent, nullptr,
                                                                openmpt_error_func_ignore, nullptr, &error,
                                                                &message, nullptr);
    if (!module) {
        reason = describe(error, message);
        openmpt_free_string(message);
        return nullptr;
    }
    openmpt_free_string(message);
    reason.clear();
    // The constructor is private, so make_unique could not call it. From here on the destructor
    // frees the module.
    return std::unique_ptr<ModuleStream>(new ModuleStream(module));
}

// Without a known length the stream runs until libopenmpt stops.
int64_t ModuleStream::read(float* out, int64_t frames) {
    // A negative count becomes 0, since the cast to size_t below would turn it into a huge one.
    int64_t wanted = std::max<int64_t>(frames, 0);
    // With 110250 frames announced and 110000 rendered, a request for 1024 is cut to 250, and
    // later ones to 0.
    if (announced > 0) wanted = std::min(wanted, announced - rendered);
    const size_t got =
        openmpt_module_read_interleaved_float_stereo(module, sampleRate, static_cast<size_t>(wanted), out);
    rendered += static_cast<int64_t>(got);
    return static_cast<int64_t>(got);
}
