/*
 * Builds the picture by appending finished markup to body in call order, so later elements paint
 * over earlier ones. The shapes share open, while texts and groups write their own tags;
 * coordinates are formatted by number on the way. The root element is added only in document,
 * which leaves body untouched, so it can be called repeatedly and drawing can continue afterwards.
 * Each beginGroup needs its endGroup before the document is taken, since nothing here checks the
 * nesting.
 */
#include "core/SvgWriter.h"

#include "core/XmlEscape.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

// The value is inserted as it stands, so free text has to go through xmlEscape first. The leading
// blank lets calls be chained with plain +.
std::string attribute(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + value + "\"";
}

// Integers such as a font size convert to double and land here too: 12 is written as "12".
std::string attribute(const char* name, double value) { return attribute(name, SvgWriter::number(value)); }

const char* anchorWord(SvgWriter::Anchor anchor) {
    switch (anchor) {
        case SvgWriter::Middle:
            return "middle";
        case SvgWriter::End:
            return "end";
        default:
            return "start";
    }
}

}  // namespace

SvgWriter::SvgWriter(int width, int height) : width(width), height(height) {}

// One decimal is finer than a screen pixel shows; "-0" and "3.0" shrink to "0" and "3".
std::string SvgWriter::number(double value) {
    // printf would spell these values "nan" or "inf", which are not SVG numbers.
    if (!std::isfinite(value)) return "0";
    const double rounded = std::round(value * 10.0) / 10.0;
    char text[32];
    if (rounded == std::floor(rounded)) {
        // A value of -0.04 rounds to negative zero, which compares equal to 0.0 and is replaced by
        // plain zero, so no sign is printed. 2.96 takes this branch as "3", while 2.46 goes to the
        // other one as "2.5".
        std::snprintf(text, sizeof(text), "%.0f", rounded == 0.0 ? 0.0 : rounded);
    } else {
        std::snprintf(text, sizeof(text), "%.1f", rounded);
    }
    return text;
}

void SvgWriter::open(const std::string& element, const std::string& kind, const std::string& attributes,
                     const std::string& title) {
    // The attributes arrive already formatted, each with its own leading blank, and are not
    // escaped again here.
    body += "<" + element + attribute("class", xmlEscape(kind)) + attributes;
    // Without a title the element closes itself; with one it needs a closing tag, because the
    // title is a child element.
    if (title.empty()) {
        body += "/>\n";
    } else {
        body += "><title>" + xmlEscape(title) + "</title></" + element + ">\n";
    }
}

void SvgWriter::rect(const std::string& kind, double x, double y, double w, double h, const std::string& fill,
                     const std::string& title) {
    open("rect", kind,
         attribute("x", x) + attribute("y", y) + attribute("width", w) + attribute("height", h) +
             attribute("fill", xmlEscape(fill)),
         title);
}

void SvgWriter::line(const std::string& kind, Point from, Point to, const std::string& stroke, double w, bool dashed) {
    // Shapes without a tooltip pass an empty title and so end up self-closed. An undashed line
    // adds an empty string in place of the dash attribute.
    open("line", kind,
         attribute("x1", from.x) + attribute("y1", from.y) + attribute("x2", to.x) + attribute("y2", to.y) +
             attribute("stroke", xmlEscape(stroke)) + attribute("stroke-width", w) +
             (dashed ? attribute("stroke-dasharray", "4 3") : ""),
         "");
}

void SvgWriter::circle(const std::string& kind, Point centre, double radius, const std::string& fill) {
    open("circle", kind,
         attribute("cx", centre.x) + attribute("cy", centre.y) + attribute("r", radius) +
             attribute("fill", xmlEscape(fill)),
         "");
}

void SvgWriter::polyline(const std::string& kind, const std::vector<Point>& points, const std::string& stroke,
                         double w) {
    // Points (0, 0) and (10, 2.5) become "0,0 10,2.5". No points still write an element, with an
    // empty list.
    std::string list;
    for (const Point& point : points) {
        if (!list.empty()) list += ' ';
        list += number(point.x) + "," + number(point.y);
    }
    // SVG fills shapes in black by default, so without fill "none" the area under an open curve
    // would be painted.
    open("polyline", kind,
         attribute("points", list) + attribute("fill", "none") + attribute("stroke", xmlEscape(stroke)) +
             attribute("stroke-width", w),
         "");
}

// The data is written unescaped and unchecked, so it should consist of path commands such as
// moveTo and verticalTo return.
void SvgWriter::path(const std::string& kind, const std::string& data, const std::string& stroke, double w) {
    open("path", kind,
         attribute("d", data) + attribute("fill", "none") + attribute("stroke", xmlEscape(stroke)) +
             attribute("stroke-width", w),
         "");
}

// A bar from (10, 40) up to y 20 is moveTo plus verticalTo, "M10 40V20"; the command letters
// separate the pieces, so bars can be joined without blanks.
std::string SvgWriter::moveTo(Point at) { return "M" + number(at.x) + " " + number(at.y); }

std::string SvgWriter::verticalTo(double y) { return "V" + number(y); }

void SvgWriter::text(const std::string& kind, Point at, const std::string& content, int size, const std::string& fill,
                     Anchor anchor, bool bold) {
    body += "<text" + attribute("class", xmlEscape(kind)) + attribute("x", at.x) + attribute("y", at.y) +
            attribute("font-size", size) + attribute("fill", xmlEscape(fill)) +
            attribute("text-anchor", anchorWord(anchor)) + (bold ? attribute("font-weight", "bold") : "") + ">" +
            xmlEscape(content) + "</text>\n";
}

void SvgWriter::verticalText(const std::string& kind, Point at, const std::string& content, int size,
                             const std::string& fill) {
    // The rotation is given the text's own position as its centre. Without it SVG would turn
    // around the origin and carry the text away from the requested point.
    body += "<text" + attribute("class", xmlEscape(kind)) + attribute("x", at.x) + attribute("y", at.y) +
            attribute("font-size", size) + attribute("fill", xmlEscape(fill)) + attribute("text-anchor", "middle") +
            attribute("transform", "rotate(-90 " + number(at.x) + " " + number(at.y) + ")") + ">" + xmlEscape(content) +
            "</text>\n";
}

void SvgWriter::beginGroup(const std::string& kind, const std::string& title) {
    // The tag stays open, so everything drawn until endGroup becomes part of the group and shares
    // its title.
    body += "<g" + attribute("class", xmlEscape(kind)) + "><title>" + xmlEscape(title) + "</title>\n";
}

void SvgWriter::endGroup() { body += "</g>\n"; }

std::string SvgWriter::document() const {
    const std::string w = std::to_string(width);
    const std::string h = std::to_string(height);
    // The view box repeats the pixel size, which makes one coordinate unit one pixel at the
    // picture's natural size.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w +
           " " + h + "\" font-family=\"DejaVu Sans, Verdana, sans-serif\">\n" + body + "</svg>\n";
}

bool SvgWriter::save(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << document();
    // Flushing before the test makes errors in still buffered output count. A file that failed to
    // open also ends up here as false, since writes to a failed stream do nothing.
    return static_cast<bool>(out.flush());
}
