// The timeline as the sync-tracker editor's document, and back.
#include "time/EditorDocument.h"
#include "time/EditorKeys.h"
#include "time/TimelineParser.h"
#include "time/TimelineWriter.h"
#include "time/TrackContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string timelineText =
    "instance glow priority 1\n"
    "  start 0 glowbuffer\n"
    "  stop 399\n"
    "  start 600 screen\n"
    "  stop 700\n"
    "  track radius\n"
    "    0 linear 0.5\n"
    "    100 easeout 0.123456789\n"
    "    200 easein 4\n"
    "    300 hold 1e-07\n"
    "    400 quadratic -2.25\n"
    "    500 9 3\n"
    "  track strength\n"
    "instance intro priority 0\n"
    "  start 0 screen\n"
    "  stop 40\n"
    "  track alpha\n"
    "    0 linear 1\n";

std::unique_ptr<TrackContainer> parsed(const std::string& text) {
    auto tracks = std::make_unique<TrackContainer>();
    TimelineParser parser;
    EXPECT_TRUE(parser.parse(text, *tracks)) << parser.getError();
    return tracks;
}

TEST(EditorDocumentTest, TheExportHoldsEveryTrackAndKeyTheRowsAndABookmarkPerStart) {
    const auto owned = parsed(timelineText);
    const TrackContainer& timeline = *owned;
    EditorDocument document;
    ASSERT_TRUE(document.write(timeline, 3201));
    EXPECT_EQ(document.getText(),
              "<sync rows=\"3201\">\n"
              "\t<tracks>\n"
              "\t\t<track name=\"glow:radius\">\n"
              "\t\t\t<key row=\"0\" value=\"0.5\" interpolation=\"1\"/>\n"
              "\t\t\t<key row=\"100\" value=\"0.12345679\" interpolation=\"1\"/>\n"
              "\t\t\t<key row=\"200\" value=\"4\" interpolation=\"3\"/>\n"
              "\t\t\t<key row=\"300\" value=\"1e-07\" interpolation=\"0\"/>\n"
              "\t\t\t<key row=\"400\" value=\"-2.25\" interpolation=\"3\"/>\n"
              "\t\t\t<key row=\"500\" value=\"3\" interpolation=\"1\"/>\n"
              "\t\t</track>\n"
              "\t\t<track name=\"glow:strength\">\n"
              "\t\t</track>\n"
              "\t\t<track name=\"intro:alpha\">\n"
              "\t\t\t<key row=\"0\" value=\"1\" interpolation=\"1\"/>\n"
              "\t\t</track>\n"
              "\t</tracks>\n"
              "\t<bookmarks>\n"
              "\t\t<bookmark row=\"0\"/>\n"
              "\t\t<bookmark row=\"600\"/>\n"
              "\t</bookmarks>\n"
              "</sync>\n");
}

// The editor writes values with six significant digits, its own XML header
// and layout; keys it got from the export and left alone keep the timeline's
// keyframes, so importing such a save changes nothing.
TEST(EditorDocumentTest, AnUntouchedSaveOfTheEditorImportsAsTheSameText) {
    const auto owned = parsed(timelineText);
    const TrackContainer& timeline = *owned;
    const std::string saved =
        "<?xml version='1.0' encoding='UTF-8'?>\n<!-- a comment -->\n<sync rows=\"3201\">\n <tracks>\n"
        "  <track name=\"glow:radius\">\n"
        "   <key row=\"0\" value=\"0.5\" interpolation=\"1\"/>\n"
        "   <key row=\"100\" value=\"0.123457\" interpolation=\"1\"/>\n"
        "   <key row=\"200\" value=\"4\" interpolation=\"3\"/>\n"
        "   <key interpolation=\"0\" row=\"300\" value=\"1e-07\"/>\n"
        "   <key row=\"400\" value=\"-2.25\" interpolation=\"3\"/>\n"
        "   <key row=\"500\" value=\"3\" interpolation=\"1\"/>\n"
        "  </track>\n"
        "  <track name=\"glow:strength\"/>\n"
        "  <track name=\"intro:alpha\">\n   <key row=\"0\" value=\"1\" interpolation=\"1\"/>\n  </track>\n"
        " </tracks>\n <bookmarks>\n  <bookmark row=\"600\"/>\n </bookmarks>\n</sync>\n";
    EditorDocument document;
    ASSERT_TRUE(document.read(saved)) << document.getError();
    EXPECT_EQ(document.getRows(), 3201u);
    EXPECT_EQ(document.getBookmarks(), std::vector<uint32_t>{600});
    ASSERT_EQ(document.getTracks().size(), 3u);
    EXPECT_EQ(document.getTracks()[0].keys.size(), 6u);
    EXPECT_TRUE(document.getTracks()[1].keys.empty());
    TrackContainer values;
    ASSERT_TRUE(document.values(timeline, values));
    TimelineWriter writer;
    ASSERT_TRUE(writer.merge(timelineText, values));
    EXPECT_EQ(writer.getText(), timelineText);
}

TEST(EditorDocumentTest, EditedKeysTakeTheKindOfTheirType) {
    const auto owned = parsed(timelineText);
    const TrackContainer& timeline = *owned;
    const struct {
        uint32_t row;
        const char* value;
        int type;
        const char* line;
    } cases[] = {
        {100, "0.123457", 3, "    100 quadratic 0.123457\n"},  // the type changed
        {100, "0.5", 1, "    100 linear 0.5\n"},              // the value changed
        {200, "4", 2, "    200 linear 4\n"},                  // smooth is our linear
        {300, "1e-07", 0, "    300 hold 1e-07\n"},             // unchanged
        {250, "7", 0, "    250 hold 7\n"},                   // a new key
    };
    for (const auto& c : cases) {
        const std::string xml = "<sync><tracks><track name=\"glow:radius\"><key row=\"" + std::to_string(c.row) +
                                "\" value=\"" + c.value + "\" interpolation=\"" + std::to_string(c.type) +
                                "\"/></track></tracks></sync>";
        EditorDocument document;
        TrackContainer values;
        ASSERT_TRUE(document.read(xml) && document.values(timeline, values)) << document.getError();
        TimelineWriter writer;
        ASSERT_TRUE(writer.merge(timelineText, values));
        EXPECT_NE(writer.getText().find(c.line), std::string::npos) << c.row << "\n" << writer.getText();
    }
}

TEST(EditorDocumentTest, NamesAndMalformedDocumentsAreRefusedWithAMessage) {
    const auto timeline = parsed("instance a:b priority 0\n");
    EditorDocument document;
    EXPECT_FALSE(document.write(*timeline, 10));
    EXPECT_EQ(document.getError(), "instance 'a:b' holds a ':', which the editor's track names cannot hold");
    const struct {
        const char* xml;
        const char* error;
    } cases[] = {
        {"<sync><tracks><track name=\"a:b\"><key row=\"1\" value=\"x\" interpolation=\"0\"/>",
         "a <key> of track 'a:b' without a row, a value or an interpolation"},
        {"<sync><tracks><track name=\"a:b\"><key row=\"1\"", "the document ends inside a tag"},
        {"<sync rows=\"many\">", "the rows of <sync> are not a number"},
        {"<sync><track name=\"a&bogus;\"/>", "a malformed <track> element"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(document.read(c.xml)) << c.xml;
        EXPECT_EQ(document.getError(), c.error);
    }
    TrackContainer values;
    ASSERT_TRUE(document.read("<sync><track name=\"noinstance\"/></sync>"));
    EXPECT_FALSE(document.values(*timeline, values));
    EXPECT_EQ(document.getError(), "track 'noinstance' names no instance (instance:track)");
}

TEST(EditorDocumentTest, KeysOfUnknownTypesAreLeftOutWithANote) {
    EditorDocument document;
    TrackContainer values;
    ASSERT_TRUE(document.read("<sync><track name=\"a:x\"><key row=\"1\" value=\"2\" interpolation=\"7\"/>"
                              "<key row=\"2\" value=\"2\" interpolation=\"0\"/></track></sync>"));
    ASSERT_TRUE(document.values(TrackContainer(), values));
    EXPECT_EQ(values.getTrackSet("a")->getTrack("x")->getKeyframes().size(), 1u);
    EXPECT_EQ(document.getNotes(), "key of unknown type 7 at row 1 of a:x left out\n");
}

}  // namespace
