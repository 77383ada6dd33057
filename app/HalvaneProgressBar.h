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
    void findOverlayBox();
    int overlayCopies() const;
    void scissorOverlays(int copies) const;

    std::unique_ptr<Texture> background;
    std::unique_ptr<Texture> overlay;
    // The overlay's texels that are not fully clear, as s0, t0, s1, t1.
    bool overlayShows = false;
    float overlayBox[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // The copies on screen; none drawn yet.
    int shownCopies = -1;
};
