/*
 * Builds a fixed table that ties each picture's name to a function painting it. Three small
 * helpers wrap the different kinds of painter, those without a font, the cards and the sky faces,
 * into one common call that takes a font. Building the table paints nothing; a picture is made
 * each time an entry's function is called. Lookups go through the same shared table, which is
 * created on first use.
 */
#include "forge/pictures/PictureCatalog.h"

#include "forge/pictures/ArenaPainter.h"
#include "forge/pictures/CardPainter.h"
#include "forge/pictures/EmblemPainter.h"
#include "forge/pictures/FramePainter.h"
#include "forge/pictures/LedScreenPainter.h"
#include "forge/pictures/LoadingPainter.h"
#include "forge/pictures/PatternPainter.h"
#include "forge/pictures/SkyPainter.h"
#include "forge/pictures/SpritePainter.h"

namespace {

constexpr int skySize = 512;

PictureCatalog::Entry sky(const std::string& name, SkyPainter::Face face) {
    // The face is captured by value because the entry outlives this call. The painter is made anew
    // for each picture, so entries share no state.
    return {name, false, false, [face](const FontRasterizer&) { return SkyPainter().paintFace(face, skySize); }};
}

// Takes an ordinary function pointer, so only static painters without arguments fit here.
PictureCatalog::Entry plain(const std::string& name, bool withAlpha, Picture (*paint)()) {
    // The font argument is ignored, which is what the false in the needsFont place promises to
    // callers.
    return {name, withAlpha, false, [paint](const FontRasterizer&) { return paint(); }};
}

// Takes a pointer to a const member function, so a card is added by naming its method. Cards built
// here keep their alpha channel and need the font.
PictureCatalog::Entry card(const std::string& name, Picture (CardPainter::*paint)() const) {
    return {name, true, true, [paint](const FontRasterizer& font) { return (CardPainter(font).*paint)(); }};
}

std::vector<PictureCatalog::Entry> makeEntries() {
    using Face = SkyPainter::Face;
    // Fields go in the order name, withAlpha, needsFont, paint. The two flags are both bool, so
    // swapping them still compiles. Names should stay unique, since a search stops at the first
    // match. An entry whose alpha carries data, such as the blur kernel, needs withAlpha set or
    // the channel is dropped on writing.
    return {
        {"Loading1", false, true, [](const FontRasterizer& font) { return LoadingPainter(font).background(); }},
        plain("Loading2", true, LoadingPainter::overlay),
        {"broadcast_frame", true, true, [](const FontRasterizer& font) { return FramePainter(font).frame(); }},
        card("title_halvane", &CardPainter::title),
        card("title_varkona", &CardPainter::group),
        card("card_credits", &CardPainter::credits),
        card("card_greetings", &CardPainter::greetings),
        card("card_end", &CardPainter::ending),
        card("strip", &CardPainter::strip),
        {"led_screen", false, true, [](const FontRasterizer& font) { return CardPainter(font).ledScreen(); }},
        {"flag_logo", false, true, [](const FontRasterizer& font) { return EmblemPainter(font).flagLogo(); }},
        {"ShieldDecal", false, true, [](const FontRasterizer& font) { return EmblemPainter(font).shieldDecal(); }},
        plain("flag_background", false, EmblemPainter::flagBackground),
        plain("bender_overlay", false, EmblemPainter::robotHead),
        sky("sky_north", Face::North),
        sky("sky_south", Face::South),
        sky("sky_east", Face::East),
        sky("sky_west", Face::West),
        sky("sky_top", Face::Top),
        sky("sky_bottom", Face::Bottom),
        // The balloon effect looks this one up by name (it never draws it):
        // the west face again under a file of its own, since the loader
        // registers a picture file only once.
        sky("box_west", Face::West),
        plain("noise", false, PatternPainter::noise),
        plain("hstripes", false, PatternPainter::stripes),
        plain("blur_kernel", true, PatternPainter::blurKernel),
        plain("tabletex", false, PatternPainter::table),
        plain("sprite", true, SpritePainter::softDisc),
        plain("Particle", true, SpritePainter::glow),
        // The flags' cloth, and the arena's flags: the shield decal again under
        // a file of its own, since the loader registers a picture file once
        // and the script's "ShieldDecal.png" entry already has another alias.
        {"flag_cloth", false, true, [](const FontRasterizer& font) { return EmblemPainter(font).flagCloth(); }},
        {"flag_shield", false, true, [](const FontRasterizer& font) { return EmblemPainter(font).shieldDecal(); }},
        // The arena's materials.
        {"arena_floor", false, true, [](const FontRasterizer& font) { return ArenaPainter(font).floor(); }},
        {"arena_banner", false, true, [](const FontRasterizer& font) { return ArenaPainter(font).banner(); }},
        {"arena_led", false, true, [](const FontRasterizer& font) { return LedScreenPainter(font).paint(); }},
        plain("arena_tank", false, ArenaPainter::tankPlates),
        plain("arena_panel", false, ArenaPainter::framePanels),
        plain("arena_tracks", false, ArenaPainter::treads),
        plain("arena_wheel", false, ArenaPainter::wheel),
        plain("arena_balloon", false, ArenaPainter::balloonSkin),
    };
}

}  // namespace

const std::vector<PictureCatalog::Entry>& PictureCatalog::entries() {
    // Built once, on the first call, and never changed afterwards, so references and pointers into
    // it stay valid until the program ends.
    static const std::vector<Entry> all = makeEntries();
    return all;
}

const PictureCatalog::Entry* PictureCatalog::find(const std::string& name) {
    for (const Entry& entry : entries()) {
        // The comparison is exact, including upper and lower case, and the name comes without
        // ".png".
        if (entry.name == name) return &entry;
    }
    // An unknown name is not an error here; the caller must check for null before using the entry.
    return nullptr;
}
