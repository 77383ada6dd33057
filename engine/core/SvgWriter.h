// SvgWriter: a self-contained SVG picture built as text, for the charts the
// program and its tools write (no plotting library). Coordinates are pixels,
// written with at most one decimal; every text is escaped. Each element
// carries a class name, so a reader (a test, a style sheet) finds the parts
// of a chart by what they are. The document has no XML declaration, so it
// can also be pasted into an HTML page as it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class SvgWriter {
public:
    struct Point {
        double x = 0.0;
        double y = 0.0;
    };
    enum Anchor { Start, Middle, End };

    SvgWriter(int width, int height);

    // A title makes the element show that text when the pointer rests on it.
    void rect(const std::string& kind, double x, double y, double width, double height, const std::string& fill,
              const std::string& title = "");
    void line(const std::string& kind, Point from, Point to, const std::string& stroke, double width = 1.0,
              bool dashed = false);
    void circle(const std::string& kind, Point centre, double radius, const std::string& fill);
    void polyline(const std::string& kind, const std::vector<Point>& points, const std::string& stroke, double width);
    // A path of "M x y V y" strokes (one per vertical bar), as built with moveTo/verticalTo.
    void path(const std::string& kind, const std::string& data, const std::string& stroke, double width);
    void text(const std::string& kind, Point at, const std::string& content, int size, const std::string& fill,
              Anchor anchor = Start, bool bold = false);
    // Text turned a quarter to the left (reads upwards), for a vertical axis.
    void verticalText(const std::string& kind, Point at, const std::string& content, int size, const std::string& fill);

    // A group titled as a whole: the pointer over any of its elements shows the title.
    void beginGroup(const std::string& kind, const std::string& title);
    void endGroup();

    // Path data pieces.
    static std::string moveTo(Point at);
    static std::string verticalTo(double y);

    // The whole document.
    std::string document() const;
    // Writes the document; false when the file cannot be written.
    bool save(const std::string& path) const;

    static std::string number(double value);

private:
    void open(const std::string& element, const std::string& kind, const std::string& attributes,
              const std::string& title);

    int width;
    int height;
    std::string body;
};
