// FramePainter: the broadcast frame that the finale lays over the picture
// (OverlayEffect): red corner brackets and border, a "LIVE" mark, a camera
// name and a lower third, on transparent ground. Like the loading pictures
// it is 1024 x 1024 with the frame in the top-left 960 x 540, the part the
// overlay shows stretched over the screen.
#pragma once

#include "forge/pictures/Picture.h"
#include "forge/pictures/TextPainter.h"

class FramePainter {
public:
    static constexpr int size = 1024;
    static constexpr int shownWidth = 960;
    static constexpr int shownHeight = 540;

    explicit FramePainter(const FontRasterizer& font) : text(font) {}

    Picture frame() const;

private:
    static void paintBorder(Picture& picture);
    static void paintBracket(Picture& picture, float x, float y, float towardsX, float towardsY);
    void paintLabels(Picture& picture) const;
    void paintLowerThird(Picture& picture) const;

    TextPainter text;
};
