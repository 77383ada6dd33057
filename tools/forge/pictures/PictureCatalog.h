// PictureCatalog: every picture the forge paints, by the name its file takes
// in resources/graphics/ (without ".png"), with whether it keeps an alpha
// channel and whether it needs the TrueType font.
#pragma once

#include "forge/font/FontRasterizer.h"
#include "forge/pictures/Picture.h"

#include <functional>
#include <string>
#include <vector>

class PictureCatalog {
public:
    struct Entry {
        std::string name;
        bool withAlpha;
        bool needsFont;
        std::function<Picture(const FontRasterizer&)> paint;
    };

    static const std::vector<Entry>& entries();
    // The entry of that name, or none.
    static const Entry* find(const std::string& name);
};
