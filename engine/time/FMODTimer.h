// FMODTimer: the demo clock with music. It plays the production's song
// through the music layer (Music), keeps the clock in step with the song when
// playback starts, and reads real spectra at the play position.
//
// The clock itself still runs on the tick source (see Timer): the song's
// position is read only when playback starts, so the picture stays smooth
// however coarsely the device reports its position.
#pragma once

#include "time/Music.h"
#include "time/Timer.h"

#include <memory>
#include <string>
#include <vector>

class FMODTimer : public Timer {
public:
    FMODTimer(const std::string& soundFile, int rowRate);
    ~FMODTimer() override;

    bool init() override;
    void release() override;
    void pause() override;
    void play() override;
    void setTime(uint32_t ms) override;
    void update() override;
    // Kinds: 0 left channel, 1 right channel, 2 sum of channels 0 and 2,
    // 3 their mean; any other kind writes nothing. count is a power of two in
    // 64..8192.
    void getSpectrum(int kind, int count, float* out) override;

    // The music layer while initialised; none before init and after release.
    const Music* getMusic() const { return music.get(); }

private:
    bool fail(const std::string& line, const std::string& errorText);
    bool failToCreate(int result);
    bool createSound(int& result);
    void combineSpectra(int count, float scale, float* out);

    std::string soundFile;
    std::unique_ptr<Music> music;
    std::vector<float> spectrumA;
    std::vector<float> spectrumB;
};
