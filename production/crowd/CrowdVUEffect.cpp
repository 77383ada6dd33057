/*
 * Refreshes the crowd's intensity map in steps of demo time. Each draw samples the pattern track,
 * and once a refresh is due, refresh() hands over to one show method. The byte patterns fill the
 * shared pixel array and upload it to the effect's own map; the analyser and the table render into
 * the crowd buffer instead. Either way the crowd shader is pointed at the texture that was
 * written, so switching patterns also switches textures. init() must have run first, since it
 * finds the shader and sizes the maps from it.
 */
#include "CrowdVUEffect.h"

#include "CrowdShader.h"

#include "core/DeviceSpace.h"
#include "core/FullscreenQuad.h"
#include "core/GLError.h"
#include "core/VKNDemosys.h"
#include "resources/DataFBOPool.h"
#include "resources/FrameBufferObject.h"
#include "resources/Shader.h"
#include "resources/Texture.h"
#include "time/Timer.h"

#include <GL/glew.h>

namespace {

const char* const trackNames[] = {"Type", "fxparam1", "fxparam2"};

// The map changes in steps of this much demo time.
constexpr uint32_t refreshMs = 50;

}  // namespace

CrowdVUEffect::CrowdVUEffect() = default;

CrowdVUEffect::~CrowdVUEffect() = default;

std::unique_ptr<Effect> CrowdVUEffect::clone() const { return std::make_unique<CrowdVUEffect>(); }

void CrowdVUEffect::declareTracks() { declareTrackTable(trackNames); }

// The lookup comes first because the maps take their size from the crowd shader it finds. The
// peaks, the scroll and the scan counters start over, so a repeated init replays the patterns from
// their beginning.
void CrowdVUEffect::init() {
    findResources();
    if (crowd) createMaps();
    bindTrackTable(trackNames, tracks);
    peaks.reset();
    tableScroll = 0.0f;
    lastUpdate = 0;
    refreshDue = false;
    lineRow = 0;
    lineColumn = 0;
}

// Without the crowd nothing is drawn; the analyser and the table each need
// their own target, program and texture, and only their pattern is skipped.
void CrowdVUEffect::findResources() {
    crowd = findShaderInstance<CrowdShader>("crowd_shader_instance", Missing::NotDrawn);
    crowdBuffer = VKNDemosys::fboPool->hasFBO("crowd_buffer") ? VKNDemosys::fboPool->getFBO("crowd_buffer") : nullptr;
    checkResource(crowdBuffer, "framebuffer object", "crowd_buffer", Missing::StepSkipped);
    vuShader = shaderNamed("crowd_vu", Missing::StepSkipped, "shader program");
    tableShader = shaderNamed("tablefx", Missing::StepSkipped, "shader program");
    tableTexture = textureNamed("tabletex", Missing::StepSkipped);
    // Coordinates outside 0..1 wrap round instead of sticking to the edge, which matters as the
    // scroll keeps growing.
    if (tableTexture) tableTexture->setWrap(GL_REPEAT);
}

void CrowdVUEffect::createMaps() {
    mapColumns = crowd->getColumns();
    mapRows = crowd->getRows();
    // Four bytes per texel: a 256 x 24 map takes 24576 bytes. The widening cast comes first so the
    // product is not computed in int.
    pixels.assign(static_cast<size_t>(mapColumns) * mapRows * 4, 0);
    ownMap = std::make_unique<Texture>(mapColumns, mapRows, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, pixels.data());
    ownMap->setFilter(GL_NEAREST);
    // The shader only borrows this pointer while the effect owns the texture. On a repeated init
    // the old map is gone by now, so the shader must be given the new one.
    crowd->setIntensityMap(ownMap.get());
    const int size = CrowdPatterns::analyserSize;
    vuPixels.assign(static_cast<size_t>(size) * size * 3, 0);
    vuMap = std::make_unique<Texture>(size, size, GL_TEXTURE_2D, GL_RGB, GL_RGB, vuPixels.data());
    vuMap->setFilter(GL_NEAREST);
}

// Face culling stays off between refreshes.
void CrowdVUEffect::draw(int32_t time, int32_t delta) {
    if (!crowd) return;
    glDisable(GL_CULL_FACE);
    // Sampled on every draw but used only on a refresh, so a change of pattern shows at the next
    // step.
    const Pattern pattern = patternOf(tracks.sample(Type, time));
    const auto now = static_cast<uint32_t>(time);
    if (!refreshDue && now < lastUpdate + refreshMs) return;
    // Counts from the frame that refreshed, not from a fixed grid: with 16 ms frames starting at 0
    // the first refresh comes at 64, the next at 128.
    lastUpdate = now;
    refreshDue = false;
    refresh(pattern, time, delta);
    glEnable(GL_CULL_FACE);
    checkGLError("CrowdVUEffect:end");
}

// Compared as a float first, so huge values and NaN never reach the integer conversion.
CrowdVUEffect::Pattern CrowdVUEffect::patternOf(float type) {
    // The accepted range is 1 up to but not including 6, so 5.9 gives AllLit and 0.9 gives
    // NoPattern. The test is negated because comparisons with NaN are false, which sends NaN to
    // NoPattern as well.
    if (!(type >= static_cast<float>(Flashes) && type < static_cast<float>(AllLit + 1))) return NoPattern;
    return static_cast<Pattern>(static_cast<int>(type));
}

void CrowdVUEffect::refresh(Pattern pattern, int32_t time, int32_t delta) {
    switch (pattern) {
    case Flashes: showFlashes(); break;
    case Analyser: showAnalyser(); break;
    case Table: showTable(time, delta); break;
    case ScanLines: showScanLines(); break;
    case AllLit: showAllLit(); break;
    // NoPattern writes nothing, so the crowd keeps the last map it was given.
    default: break;
    }
}

// Every byte pattern shows its own map again, also after the analyser or the
// table had the crowd show the buffer.
void CrowdVUEffect::uploadOwnMap() {
    crowd->setIntensityMap(ownMap.get());
    ownMap->upload(mapColumns, mapRows, GL_RGBA, GL_RGBA, pixels.data());
}

void CrowdVUEffect::showFlashes() {
    CrowdPatterns::flashes(pixels);
    uploadOwnMap();
}

void CrowdVUEffect::showAnalyser() {
    // Leaving before the map is switched keeps the crowd on its previous texture when a resource
    // is missing.
    if (!crowdBuffer || !vuShader) return;
    crowd->setIntensityMap(crowdBuffer->getTexture());
    DeviceSpace::begin();
    std::array<float, SpectrumPeaks::bins> spectrum{};
    VKNDemosys::timer->getSpectrum(0, SpectrumPeaks::bins, spectrum.data());
    // Must precede the pattern: once the peaks include this spectrum no level exceeds 1, so the
    // bytes written stay at 32 or below.
    peaks.update(spectrum);
    CrowdPatterns::analyser(peaks, vuPixels);
    const int size = CrowdPatterns::analyserSize;
    vuMap->upload(size, size, GL_RGB, GL_RGB, vuPixels.data());
    crowdBuffer->bind();
    vuShader->use();
    vuShader->setTexture0("vu_values", vuMap.get());
    vuShader->setUniform1f("num_values", 16.0f);
    vuShader->setUniform1f("multiplier", 16.0f);
    FullscreenQuad::draw();
    vuShader->unuse();
    DeviceSpace::end();
    crowdBuffer->unbind();
}

void CrowdVUEffect::showTable(int32_t time, int32_t delta) {
    if (!crowdBuffer || !tableShader || !tableTexture) return;
    crowd->setIntensityMap(crowdBuffer->getTexture());
    DeviceSpace::begin();
    crowdBuffer->bind();
    tableShader->use();
    tableShader->setTexture0("tex", tableTexture);
    tableShader->setUniform1f("scroll", tableScroll);
    tableShader->setUniform1f("fxparam1", tracks.sample(FxParam1, time));
    tableShader->setUniform1f("fxparam2", tracks.sample(FxParam2, time));
    FullscreenQuad::draw();
    tableShader->unuse();
    crowdBuffer->unbind();
    // Advanced after drawing, so the first table is shown at scroll 0. A delta of 20 adds 20 / 10
    // * 0.0025 = 0.005.
    tableScroll += static_cast<float>(delta) / 10.0f * 0.0025f;
    DeviceSpace::end();
}

void CrowdVUEffect::showScanLines() {
    CrowdPatterns::scanLines(pixels, mapColumns, mapRows, lineRow, lineColumn);
    uploadOwnMap();
    // Both counters simply grow; the pattern applies the modulus. On a 256 x 24 map the row
    // returns to the top after 24 refreshes and the lit byte to the left after 256.
    ++lineRow;
    ++lineColumn;
    checkGLError("CrowdVUEffect");
}

void CrowdVUEffect::showAllLit() {
    CrowdPatterns::allLit(pixels);
    uploadOwnMap();
}
