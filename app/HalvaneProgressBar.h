// HalvaneProgressBar: the production's loading screen. A full-screen picture
// with up to seven copies of a second, translucent picture laid across it
// from left to right as loading proceeds.
#pragma once

#include "core/ProgressBar.h"

#include <memory>

class Texture;

class HalvaneProgressBar : public ProgressBar {
public:
    HalvaneProgressBar();
    ~HalvaneProgressBar() override;

    void setup() override;
    void render() override;

    const Texture* getBackground() const { return background.get(); }
    const Texture* getOverlay() const { return overlay.get(); }

private:
    std::unique_ptr<Texture> background;
    std::unique_ptr<Texture> overlay;
};
