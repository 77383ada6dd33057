// CrowdVUEffect: makes the stadium's crowd move with the music. It writes the
// intensity map that CrowdShader lights the spectators with, at most every
// 50 ms of demo time, in the pattern the "Type" track chooses:
//   1 random flashes, 2 a mirrored spectrum analyser (rendered into
//   "crowd_buffer" by the program "crowd_vu"), 3 a scrolling table effect
//   (program "tablefx" over the texture "tabletex", shaped by "fxparam1" and
//   "fxparam2"), 4 a scanning row and column, 5 everyone lit.
// It draws nothing on its own: the arena shows the crowd.
#pragma once

#include "CrowdPatterns.h"
#include "SpectrumPeaks.h"

#include "core/Effect.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CrowdShader;
class FrameBufferObject;
class Shader;
class Texture;

class CrowdVUEffect : public Effect {
public:
    CrowdVUEffect();
    ~CrowdVUEffect() override;

    void draw(int32_t time, int32_t delta) override;
    void init() override;
    void reset() override {}
    std::unique_ptr<Effect> clone() const override;
    void declareTracks() override;

    // The map the byte patterns are written into (pattern 1 shows it).
    Texture* getOwnMap() const { return ownMap.get(); }

    enum Pattern { NoPattern = 0, Flashes = 1, Analyser = 2, Table = 3, ScanLines = 4, AllLit = 5 };
    // The pattern a "Type" value picks: its integer part, NoPattern outside 1 to 5.
    static Pattern patternOf(float type);

    // The development mode's seeks: the next draw refreshes the map whatever
    // the time. Without it a seek back freezes the map until the demo time
    // passes the last refresh again.
    void followSeek() { refreshDue = true; }

private:
    enum TrackIndex { Type, FxParam1, FxParam2, TrackCount };

    void findResources();
    void createMaps();
    void refresh(Pattern pattern, int32_t time, int32_t delta);
    void showFlashes();
    void showAnalyser();
    void showTable(int32_t time, int32_t delta);
    void showScanLines();
    void showAllLit();
    void uploadOwnMap();

    CrowdShader* crowd = nullptr;
    std::vector<uint8_t> pixels;
    std::unique_ptr<Texture> ownMap;
    int mapColumns = 0;
    int mapRows = 0;
    FrameBufferObject* crowdBuffer = nullptr;
    Shader* vuShader = nullptr;
    SpectrumPeaks peaks;
    std::vector<uint8_t> vuPixels;
    std::unique_ptr<Texture> vuMap;
    Shader* tableShader = nullptr;
    Texture* tableTexture = nullptr;
    float tableScroll = 0.0f;
    uint32_t lastUpdate = 0;
    bool refreshDue = false;
    int lineRow = 0;
    int lineColumn = 0;
    TrackTable<TrackCount> tracks;
};
