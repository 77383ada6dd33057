// CardPainter: the title, logo, credits, greetings and end cards (glowing
// capitals on transparent ground, to lay over any scene), the scrolling
// text strip and the LED screen's text band (both repeat seamlessly sideways).
#pragma once

#include "forge/pictures/Picture.h"
#include "forge/pictures/TextPainter.h"

#include <string>
#include <vector>

class CardPainter {
public:
    explicit CardPainter(const FontRasterizer& font) : text(font) {}

    Picture title() const;
    Picture group() const;
    Picture credits() const;
    Picture greetings() const;
    Picture ending() const;
    Picture strip() const;
    Picture ledScreen() const;

private:
    Picture listCard(const std::string& heading, const std::vector<std::string>& lines) const;

    TextPainter text;
};
