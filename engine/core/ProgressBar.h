// ProgressBar: the engine's loading screen, a framed white bar that fills
// from left to right, one step per loaded item. Productions derive their own
// loading screen from it and install it before initialisation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ProgressBar {
public:
    ProgressBar() = default;
    ProgressBar(float height, float width, float y, int32_t total);
    virtual ~ProgressBar() = default;

    // Draws the loading screen and swaps the buffers.
    virtual void render();
    // Loads what the bar needs; called once the window is open.
    virtual void setup() {}

    void setTotal(int32_t n) { total = n; }
    void advance();

    float getProgress() const { return progress; }
    int32_t getTotal() const { return total; }
    int32_t getCount() const { return count; }
    const std::vector<std::string>& getFileNames() const { return fileNames; }

protected:
    float barHeight = 0.125f;
    float barWidth = 1.8f;
    float barY = -0.9f;
    float progress = 0.0f;
    int32_t total = 1;
    int32_t count = 0;
    std::vector<std::string> fileNames;
};
