/*
 * Checks the numbers, the escaping and the saving of the SVG writer, by comparing formatted values
 * and searching the finished document.
 */
#include "core/SvgWriter.h"

#include "../support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <limits>

TEST(SvgWriter, NumbersKeepOneDecimalAtMost) {
    // A trailing ".0" is dropped, halves round away from zero (-2.25 gives -2.3), and a small
    // negative value must not become "-0". Infinity becomes 0, since SVG has no such number.
    const struct {
        double value;
        const char* text;
    } cases[] = {{3.0, "3"},
                 {3.04, "3"},
                 {3.06, "3.1"},
                 {-0.04, "0"},
                 {-2.25, "-2.3"},
                 {1512.5, "1512.5"},
                 {std::numeric_limits<double>::infinity(), "0"}};
    for (const auto& c : cases) EXPECT_EQ(SvgWriter::number(c.value), c.text) << c.value;
}

// Names from a timeline or a renderer string may hold markup characters.
TEST(SvgWriter, TextsAndTitlesAreEscaped) {
    SvgWriter svg(100, 50);
    svg.rect("span", 1, 2, 3, 4, "#fff", "a<b> & \"c\"");
    svg.text("label", {5, 6}, "x</text><script>", 10, "#000");
    const std::string document = svg.document();
    EXPECT_NE(document.find("<title>a&lt;b&gt; &amp; &quot;c&quot;</title>"), std::string::npos);
    EXPECT_NE(document.find(">x&lt;/text&gt;&lt;script&gt;</text>"), std::string::npos);
    // The unescaped tag must not appear anywhere in the document, not just in the label.
    EXPECT_EQ(document.find("<script"), std::string::npos);
    EXPECT_EQ(document.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\"", 0), 0u);
}

TEST(SvgWriter, SaveReportsAFileThatCannotBeWritten) {
    ScratchDirectory scratch;
    SvgWriter svg(10, 10);
    EXPECT_TRUE(svg.save((scratch / "chart.svg").string()));
    EXPECT_EQ(ScratchDirectory::read(scratch / "chart.svg"), svg.document());
    // save does not create the missing directory; it returns false.
    EXPECT_FALSE(svg.save((scratch / "missing" / "chart.svg").string()));
}
