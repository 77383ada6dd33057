/*
 * Lays out text cards, a repeating text strip and a lamp screen, drawing glyphs through the text
 * painter and simple shapes through ShapePainter. The cards start fully transparent and combine
 * the headline and smallCaps styles with a thin rule; credits and greetings share listCard. The
 * strip and the lamp screen first measure their phrase and then adjust the letter height, so the
 * wording can change without new sizes.
 */
#include "forge/pictures/CardPainter.h"

#include "forge/pictures/ShapePainter.h"

#include <cmath>

namespace {

constexpr int cardWidth = 1024;
constexpr int cardHeight = 512;
constexpr float textWidth = 900.0f;  // room for the glow inside the card

TextStyle headline(float capHeight) {
    TextStyle style;
    style.capHeight = capHeight;
    style.tracking = 0.12f;
    style.top = palette::white;
    style.bottom = palette::gold;
    style.glow = palette::orange;
    // The glow grows with the letters and is cut to whole pixels: height 150 gives 15, height 64
    // gives 6.
    style.glowRadius = static_cast<int>(capHeight / 10.0f);
    style.glowStrength = 1.3f;
    style.maxWidth = textWidth;
    return style;
}

TextStyle smallCaps(float capHeight, const Colour& colour) {
    TextStyle style;
    style.capHeight = capHeight;
    style.tracking = 0.45f;
    style.top = style.bottom = colour;
    style.glow = palette::black;
    style.glowRadius = 3;
    style.glowStrength = 0.8f;
    style.maxWidth = textWidth;
    return style;
}

Picture transparentCard() {
    return Picture(cardWidth, cardHeight, palette::black.withAlpha(0.0f));
}

void paintRule(Picture& picture, float y, float halfWidth) {
    ShapePainter::fill(picture, ShapePainter::roundedBox(cardWidth / 2.0f, y, halfWidth, 1.5f, 1.5f),
                       palette::gold.withAlpha(0.9f));
}

}  // namespace

Picture CardPainter::title() const {
    Picture card = transparentCard();
    text.paintCentred(card, "HALVANE", cardWidth / 2.0f, 220.0f, headline(150.0f));
    paintRule(card, 330.0f, 300.0f);
    text.paintCentred(card, "A ROBOT TOURNAMENT AT DUSK", cardWidth / 2.0f, 370.0f, smallCaps(24.0f, palette::white));
    return card;
}

Picture CardPainter::group() const {
    Picture card = transparentCard();
    TextStyle style = headline(120.0f);
    // These changes must follow headline, which sets all three fields itself.
    style.bottom = Colour::mix(palette::white, palette::steel, 0.6f);
    style.glow = palette::violet;
    style.glowStrength = 1.6f;
    text.paintCentred(card, "VARKONA", cardWidth / 2.0f, 220.0f, style);
    text.paintCentred(card, "PRESENTS", cardWidth / 2.0f, 335.0f, smallCaps(26.0f, palette::gold));
    return card;
}

Picture CardPainter::listCard(const std::string& heading, const std::vector<std::string>& lines) const {
    Picture card = transparentCard();
    text.paintCentred(card, heading, cardWidth / 2.0f, 110.0f, headline(64.0f));
    paintRule(card, 170.0f, 220.0f);
    float y = 230.0f;
    for (const std::string& line : lines) {
        text.paintCentred(card, line, cardWidth / 2.0f, y, smallCaps(28.0f, palette::white));
        // Nothing wraps or checks the height. Four lines sit at 230, 300, 370 and 440; a fifth
        // would be centred at 510 and cut by the card's edge at 512.
        y += 70.0f;
    }
    return card;
}

Picture CardPainter::credits() const {
    return listCard("CREDITS", {"CODE  VARKONA", "PICTURES  FORGED BY MACHINES", "MUSIC  SYNTHESISED AT DUSK",
                                "ENGINE  VKN DEMO SYSTEM"});
}

Picture CardPainter::greetings() const {
    return listCard("GREETINGS", {"TO EVERY DEMOSCENER", "TO THE ROBOTS IN THE ARENA", "TO ALL WHO CODE AT NIGHT",
                                  "SEE YOU AT THE NEXT PARTY"});
}

Picture CardPainter::ending() const {
    Picture card = transparentCard();
    text.paintCentred(card, "THE END", cardWidth / 2.0f, 210.0f, headline(130.0f));
    paintRule(card, 310.0f, 260.0f);
    text.paintCentred(card, "HALVANE BY VARKONA", cardWidth / 2.0f, 350.0f, smallCaps(24.0f, palette::white));
    return card;
}

Picture CardPainter::strip() const {
    // Two copies of the phrase fill the width exactly, so the strip wraps without a seam.
    const std::string phrase = "HALVANE  *  ROBOT TOURNAMENT  *  VARKONA  *";
    const int width = 1024;
    const int copies = 2;
    TextStyle style = smallCaps(40.0f, palette::white);
    style.tracking = 0.3f;
    style.top = palette::white;
    style.bottom = palette::gold;
    style.glow = palette::orange;
    style.glowRadius = 4;
    float ink = static_cast<float>(text.inkWidth(phrase, style));
    float room = static_cast<float>(width / copies) * 0.9f;
    // Fits the phrase to nine tenths of its half, 460.8 of 512 pixels; the rest is the gap between
    // copies. An ink width of 921.6 at height 40 would halve the height to 20. The mask must be
    // made after this step to get the new size.
    style.capHeight *= room / ink;
    Mask mask = text.line(phrase, style, 0);
    Picture picture(width, 128, palette::black.withAlpha(0.0f));
    int top = (picture.height() - mask.height()) / 2;
    // Both copies use the same mask, exactly 512 pixels apart, so the spacing across the seam
    // equals the spacing in the middle.
    for (int c = 0; c < copies; ++c) text.paintMask(picture, mask, c * width / copies, top, style, true);
    return picture;
}

Picture CardPainter::ledScreen() const {
    // Lamps on a 4-pixel grid (256 x 32); the text is drawn at lamp resolution.
    const int pitch = 4;
    const int columns = 256;
    const int rows = 32;
    const std::string phrase = "HALVANE * GREETINGS TO ALL ROBOT FANS *";
    TextStyle style = smallCaps(20.0f, palette::white);
    style.tracking = 0.25f;
    // At one pixel per lamp a glow would blur into neighbouring lamps and spoil the letters.
    style.glowRadius = 0;
    float ink = static_cast<float>(text.inkWidth(phrase, style));
    // Only ever shrinks the text, leaving about 4 dark columns at each end so the phrase does not
    // run into its own repeat.
    if (ink > columns - 8) style.capHeight *= static_cast<float>(columns - 8) / ink;
    Mask lamps = text.line(phrase, style, 0);
    int left = (columns - lamps.width()) / 2;
    int top = (rows - lamps.height()) / 2;
    Picture picture(columns * pitch, rows * pitch, Colour::hex(0x0b0608));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Moves from the screen's lamp grid to the mask's own pixels. The position can fall
            // outside the mask beside the text, so sample has to accept that.
            float lit = lamps.sample(column - left, row - top);
            // lit is used twice: 0 gives the dark, unlit lamp and 1 pure gold, while partly
            // covered lamps are both dimmer and more orange.
            Colour lamp = Colour::mix(Colour::hex(0x2a0e0a), Colour::mix(palette::orange, palette::gold, lit), lit);
            float cx = column * pitch + pitch / 2.0f;
            float cy = row * pitch + pitch / 2.0f;
            // There are 8192 lamps, so each fill is confined to its own surroundings. A radius of
            // 1.8 in a 4-pixel cell leaves a thin dark gap between lamps.
            ShapePainter::fill(picture, ShapePainter::circle(cx, cy, 1.8f), lamp, Region::around(cx, cy, pitch));
        }
    }
    return picture;
}
