#include "time/FMODTimer.h"

#include "core/Log.h"
#include "resources/FileBuffer.h"
#include "resources/ResourceAccess.h"

namespace {

constexpr int workBufferSize = SpectrumAnalyzer::maxCount;

}  // namespace

FMODTimer::FMODTimer(const std::string& soundFile, int rowRate)
    : Timer(rowRate), soundFile(soundFile), spectrumA(workBufferSize), spectrumB(workBufferSize) {}

FMODTimer::~FMODTimer() { release(); }

bool FMODTimer::init() {
    music = std::make_unique<Music>();
    Log() << "Fmod Version = " << Music::version;
    if (const int result = music->init(); result != Music::Ok) {
        return fail("Failed to initialize FMOD! Error code: " + std::to_string(result), "Failed to initialize FMOD!");
    }
    int created = Music::NoSound;
    if (!createSound(created)) return false;
    if (!music->hasSound()) return failToCreate(created);
    setLength(music->getLengthMs());
    if (const int result = music->playPaused(); result != Music::Ok) {
        return fail("Failed to play sound! Error code: " + std::to_string(result), "Failed to play sound!");
    }
    startTicks = pauseTicks = lastTime = now();
    return true;
}

// In archive mode the song's bytes come out of the archive and are decoded
// from memory; in file mode the decoder reads the file itself. False only
// when the archive lacks the file.
bool FMODTimer::createSound(int& result) {
    if (getResourceMode() == Archive) {
        std::unique_ptr<FileBuffer> buffer = loadFile(soundFile);
        if (!buffer || !buffer->isLoaded()) {
            return fail("Error code: 0", "FMOD Init : Failed to load soundfile from archive!");
        }
        result = music->createSound(buffer->bytes().data(), buffer->bytes().size());
    } else if (getResourceMode() == Files) {
        result = music->createSound(soundFile);
    }
    return true;
}

// The song's decoders each say why they do not read it, after the line
// that gives libsndfile's error number.
bool FMODTimer::failToCreate(int result) {
    Log() << "Failed to create sound sysmte sound! Error code: " << result;
    if (!music->getLoadError().empty()) {
        Log() << "No decoder reads the song '" << soundFile << "': " << music->getLoadError();
    }
    error = "FMOD Init : Failed to load soundfile!";
    return false;
}

bool FMODTimer::fail(const std::string& line, const std::string& errorText) {
    Log() << line;
    error = errorText;
    return false;
}

void FMODTimer::release() {
    if (!music) return;
    if (music->stop() != Music::Ok) error = "Failed to shut down FMOD!";
    music.reset();
}

void FMODTimer::pause() {
    paused = true;
    if (music) music->setPaused(true);
    pauseTicks = now();
}

// The clock restarts from the song's real position; without a song it goes
// on from its own time, as the silent clock does.
void FMODTimer::play() {
    uint32_t position = getTime();
    paused = false;
    if (music && music->isPlaying()) {
        music->setPaused(false);
        position = music->getPositionMs();
    }
    startTicks = now() - position;
    lastTime = position;
}

void FMODTimer::setTime(uint32_t ms) {
    if (music) music->setPositionMs(ms);
    Timer::setTime(ms);
}

void FMODTimer::update() {
    if (music) music->update();
}

void FMODTimer::getSpectrum(int kind, int count, float* out) {
    if (!music) return;
    switch (kind) {
        case 0:
        case 1: music->getSpectrum(out, count, kind); break;
        case 2: combineSpectra(count, 1.0f, out); break;
        case 3: combineSpectra(count, 0.5f, out); break;
        default: break;
    }
}

// A failed request leaves its work buffer as it was; the count is bounded by
// the work buffers so nothing is read past them.
void FMODTimer::combineSpectra(int count, float scale, float* out) {
    if (count <= 0 || count > workBufferSize) return;
    music->getSpectrum(spectrumA.data(), count, 0);
    music->getSpectrum(spectrumB.data(), count, 2);
    for (int i = 0; i < count; ++i) out[i] = (spectrumA[i] + spectrumB[i]) * scale;
}
