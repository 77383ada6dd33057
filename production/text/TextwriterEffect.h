// TextwriterEffect: a terminal that types text over the frame. The "start"
// track reveals the script's "text" from 0 (nothing) to 1 (all of it) with a
// blinking red block cursor after the last character; "|" in the text starts
// a new line. With the text "random" the effect also holds a hundred lines
// of fake numeric records and, on every frame the "random" track is above
// 0.5, shows the next of them, until all hundred were shown.
#pragma once

#include "TextBox.h"
#include "core/Effect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Texture;

class TextwriterEffect : public Effect {
public:
    static constexpr int generatedLines = 100;

    void draw(int32_t time, int32_t delta) override;
    void init() override;
    void reset() override;
    std::unique_ptr<Effect> clone() const override;
    void declareTracks() override;

    // The lines "random" shows; empty for any other text.
    const std::vector<std::string>& getLines() const { return lines; }
    const TextBox* getBox() const { return box.get(); }

private:
    enum TrackIndex { Start, RandomLine, TrackCount };

    void readParameters();
    void setUpBox();
    void reportHiddenText() const;
    void generateLines();
    void showNextLine(int32_t time);

    Texture* font = nullptr;
    std::unique_ptr<TextBox> box;
    std::string text;
    std::vector<std::string> lines;
    int lineCounter = 0;
    int shownLines = 0;
    float boxSizeX = 0.0f, boxSizeY = 0.0f;
    float positionX = 0.0f, positionY = 0.0f;
    float colourR = 0.0f, colourG = 0.0f, colourB = 0.0f;
    TrackTable<TrackCount> tracks;
};
