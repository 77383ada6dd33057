#include "TextwriterEffect.h"

#include "core/Log.h"
#include "core/Random.h"
#include "core/ScreenSettings.h"
#include "core/VKNDemosys.h"
#include "resources/Texture.h"
#include "script/ParameterGroup.h"
#include "script/TextConversion.h"

#include <GL/glew.h>

namespace {

const char* const trackNames[] = {"start", "random"};

// The box: 32 x 13 character cells, a margin of 0.05 for a backing it does
// not draw, typing on, the cursor blinking ten times a second.
constexpr int boxColumns = 32;
constexpr int boxRows = 13;
constexpr float boxMargin = 0.05f;
constexpr int blinkMs = 100;

// Each generated line holds five records: a counter that grows by 5, 10, 15,
// 20 and 25, a row of dots and a random fraction.
constexpr int recordSteps[] = {10, 20, 30, 40, 50};
constexpr int counterLimit = 1000000;

}  // namespace

std::unique_ptr<Effect> TextwriterEffect::clone() const { return std::make_unique<TextwriterEffect>(); }

void TextwriterEffect::declareTracks() { declareTrackTable(trackNames); }

void TextwriterEffect::reset() {}

void TextwriterEffect::init() {
    font = findTexture("font");
    if (!font) return;
    font->setEnvMode(GL_MODULATE);
    readParameters();
    setUpBox();
    reportHiddenText();
    if (text == "random") generateLines();
    box->setText(text);
    bindTrackTable(trackNames, tracks);
}

void TextwriterEffect::readParameters() {
    text = parameterGroup->get("text");
    boxSizeX = toFloat(parameterGroup->get("boxsize_x"));
    boxSizeY = toFloat(parameterGroup->get("boxsize_y"));
    positionX = toFloat(parameterGroup->get("position_x"));
    positionY = toFloat(parameterGroup->get("position_y"));
    colourR = toFloat(parameterGroup->get("color_r"));
    colourG = toFloat(parameterGroup->get("color_g"));
    colourB = toFloat(parameterGroup->get("color_b"));
}

// The box holds its rows whatever its size: a box too low for a row of
// glyphs at least a pixel high, or without width, shows no text at all.
void TextwriterEffect::reportHiddenText() const {
    if (!(boxSizeX > 0.0f)) {
        Log() << reportName() << ": parameter boxsize_x = " << boxSizeX << " leaves the text no width, no text shows";
        return;
    }
    const int32_t screenHeight = VKNDemosys::screen ? VKNDemosys::screen->height : 0;
    const float pixel = screenHeight > 0 ? 2.0f / static_cast<float>(screenHeight) : 0.0f;
    if (box->glyphHeight() > pixel) return;
    Log() << reportName() << ": parameter boxsize_y = " << boxSizeY << " is smaller than " << boxRows
          << " rows of text a pixel high, no text shows";
}

void TextwriterEffect::setUpBox() {
    if (!box) box = std::make_unique<TextBox>(font);
    box->setShowBox(false);
    box->setBoxSize(boxSizeX, boxSizeY);
    box->setGrid(boxColumns, boxRows);
    box->setOrigin(positionX, positionY);
    box->setColour(colourR, colourG, colourB);
    box->setMargin(boxMargin);
    box->setTyping(true);
    box->setBlinkPeriod(blinkMs);
}

// Numbers in the text conversions' format: "75......0.840188|".
void TextwriterEffect::generateLines() {
    lines.clear();
    for (int i = 0; i < generatedLines && lineCounter <= counterLimit; ++i) {
        std::string line;
        for (int step : recordSteps) {
            lineCounter += step / 2;
            const float fraction = static_cast<float>(runtimeRand()) / 32767.0f;
            line += toText(static_cast<float>(lineCounter)) + "......" + toText(fraction) + "|";
        }
        lines.push_back(line);
    }
}

// One line per frame while the track is up; the last one stays.
void TextwriterEffect::showNextLine(int32_t time) {
    if (tracks.sample(RandomLine, time) <= 0.5f) return;
    if (shownLines >= generatedLines || shownLines >= static_cast<int>(lines.size())) return;
    box->setText(lines[shownLines]);
    shownLines += 1;
}

void TextwriterEffect::draw(int32_t time, int32_t) {
    if (!font) return;
    box->draw(tracks.sample(Start, time), time);
    showNextLine(time);
}
