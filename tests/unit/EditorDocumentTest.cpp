// The timeline as the sync-tracker editor's document, and back.
#include "../support/ParsedTimeline.h"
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

// Covers the named kinds, a kind given as the bare number 9, a track without keys, and two
// instances that both start at row 0. Several tests share this text, so a change to a key here
// also changes what they expect.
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

// Several kinds share one editor type: linear, easeout and 9 become 1, easein and quadratic become
// 3, and hold becomes 0. The type alone therefore can't restore a kind on import. Both instances
// start at row 0 but give one bookmark there, so the three starts yield rows 0 and 600.
TEST(EditorDocumentTest, TheExportHoldsEveryTrackAndKeyTheRowsAndABookmarkPerStart) {
    const auto owned = parsedTimeline(timelineText);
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
    const auto owned = parsedTimeline(timelineText);
    const TrackContainer& timeline = *owned;
    // Differs from the export in ways that must not matter: the value at row 100 is rounded to
    // 0.123457, one key has its attributes in another order, the empty track closes itself, and
    // the bookmark at row 0 is gone.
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
    // Without a base, the timeline itself is what the keys are compared with. The key at row 100
    // has type 1 and matches 0.123456789 to six digits, so it stays easeout with its full value
    // instead of becoming linear 0.123457.
    ASSERT_TRUE(document.values(timeline, nullptr, values));
    TimelineWriter writer;
    // The merge starts from the original text and puts the values into it, so equal text shows
    // that kinds, digits and layout all survived.
    ASSERT_TRUE(writer.merge(timelineText, values));
    EXPECT_EQ(writer.getText(), timelineText);
}

TEST(EditorDocumentTest, EditedKeysTakeTheKindOfTheirType) {
    const auto owned = parsedTimeline(timelineText);
    const TrackContainer& timeline = *owned;
    // Once a key counts as edited, its type alone picks the kind: 0 is hold, 1 and 2 are linear, 3
    // is quadratic. At row 200 the easein key was exported as type 3, so type 2 is an edit even
    // though the value is still 4.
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
    // Each case reads a document with just the one key, so neither the other keys nor an earlier
    // case can affect the line looked for.
    for (const auto& c : cases) {
        const std::string xml = "<sync><tracks><track name=\"glow:radius\"><key row=\"" + std::to_string(c.row) +
                                "\" value=\"" + c.value + "\" interpolation=\"" + std::to_string(c.type) +
                                "\"/></track></tracks></sync>";
        EditorDocument document;
        TrackContainer values;
        ASSERT_TRUE(document.read(xml) && document.values(timeline, nullptr, values)) << document.getError();
        TimelineWriter writer;
        ASSERT_TRUE(writer.merge(timelineText, values));
        // The expected line includes its indent and line end, so a longer value that merely begins
        // the same way would not match.
        EXPECT_NE(writer.getText().find(c.line), std::string::npos) << c.row << "\n" << writer.getText();
    }
}

TEST(EditorDocumentTest, NamesAndMalformedDocumentsAreRefusedWithAMessage) {
    // The editor's track names join instance and track with ':', so an instance name that holds
    // one could not be split again. The export is refused instead of writing an ambiguous name.
    const auto timeline = parsedTimeline("instance a:b priority 0\n");
    EditorDocument document;
    EXPECT_FALSE(document.write(*timeline, 10));
    EXPECT_EQ(document.getError(), "instance 'a:b' holds a ':', which the editor's track names cannot hold");
    // The first case also lacks its closing tags, but the error in the key is met first and is the
    // one reported.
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
    // Reading checks only the form of the document. That a track name has an instance part is
    // checked when the values are built, so read succeeds here and values fails.
    TrackContainer values;
    ASSERT_TRUE(document.read("<sync><track name=\"noinstance\"/></sync>"));
    EXPECT_FALSE(document.values(*timeline, nullptr, values));
    EXPECT_EQ(document.getError(), "track 'noinstance' names no instance (instance:track)");
}

// A key the timeline cannot take (a type the editor does not have, a value
// that is no finite number, a row after the editor's last) leaves the
// timeline's key at that row as it was, with a note.
TEST(EditorDocumentTest, AKeyThatCannotBeTakenLeavesTheTimelinesKeyWithANote) {
    // These values pass read, unlike the "x" of the test above, which is no number at all and
    // fails the whole document. With 100 rows the last is 99, so row 100 is the first one refused.
    // Row 2147483648 is 2^31 and would turn negative in a signed 32-bit comparison.
    const struct {
        uint32_t row;
        const char* value;
        int type;
        const char* note;
    } cases[] = {
        {1, "2", 7, "key at row 1 of a:x not taken, of unknown type 7"},
        {1, "nan", 0, "key at row 1 of a:x not taken, its value nan is not a finite number"},
        {1, "inf", 1, "key at row 1 of a:x not taken, its value inf is not a finite number"},
        {1, "-inf", 0, "key at row 1 of a:x not taken, its value -inf is not a finite number"},
        {100, "2", 0, "key at row 100 of a:x not taken, its row is after the last row 99"},
        {2147483648u, "2", 0, "key at row 2147483648 of a:x not taken, its row is after the last row 99"},
    };
    for (const auto& c : cases) {
        const std::string row = std::to_string(c.row);
        const auto timeline = parsedTimeline("instance a priority 0\n  track x\n    " + row + " hold 5\n");
        EditorDocument document;
        TrackContainer values;
        // The second key, at row 2, is a good one. It shows that refusing a key doesn't stop the
        // rest of its track from being taken.
        ASSERT_TRUE(document.read("<sync rows=\"100\"><track name=\"a:x\"><key row=\"" + row + "\" value=\"" +
                                  c.value + "\" interpolation=\"" + std::to_string(c.type) +
                                  "\"/><key row=\"2\" value=\"2\" interpolation=\"0\"/></track></sync>"));
        ASSERT_TRUE(document.values(*timeline, nullptr, values));
        const TrackInterpolate& track = *values.getTrackSet("a")->getTrack("x");
        // Two keyframes are expected: the timeline's own at the refused row and the new one at row
        // 2. If the refused key were simply dropped, there would be just one.
        ASSERT_EQ(track.getKeyframes().size(), 2u) << c.note;
        ASSERT_NE(track.findKeyframe(c.row), nullptr) << c.note;
        EXPECT_EQ(track.findKeyframe(c.row)->value, 5.0f) << "the timeline's key stays: " << c.note;
        EXPECT_EQ(track.findKeyframe(c.row)->interpolation, Hold) << c.note;
        // The whole text of the notes is compared, so the accepted key must not add a note of its
        // own.
        EXPECT_EQ(document.getNotes(), std::string(c.note) + "; the timeline's key there stays as it was\n");
    }
}

// A document cut short (an editor crash, a full disk, a partial copy), empty,
// binary or UTF-16 is refused whole, never read as a document without keys.
TEST(EditorDocumentTest, OnlyAWholeTextDocumentIsRead) {
    const std::string whole = "<sync rows=\"10\">\n<tracks>\n<track name=\"a:x\">\n<key row=\"1\" value=\"2\" "
                              "interpolation=\"0\"/>\n</track>\n</tracks>\n</sync>\n";
    // The same document is reused for the cases below, so each refusal also has to hold after a
    // successful read.
    EditorDocument document;
    ASSERT_TRUE(document.read(whole)) << document.getError();
    // The text is a std::string because some cases contain zero bytes, where a plain C string
    // would end. Those cases pass their length explicitly. The literal "\x7f" "ELF" is split
    // because E is a hex digit and would otherwise be read as part of the escape.
    const struct {
        std::string xml;
        const char* error;
    } cases[] = {
        {whole.substr(0, whole.find("</tracks>")), "the document is cut short: its <sync> element is not closed"},
        {whole.substr(0, whole.find("</track>")), "the document is cut short: its <sync> element is not closed"},
        {"<sync><track name=\"a:x\"></sync>", "the document is cut short: its <sync> element is not closed"},
        {"", "the document is empty"},
        {" \n\t", "the document is empty"},
        {"<tracks></tracks>", "the document has no <sync> element: it is not an editor's document"},
        {std::string("\x7f" "ELF\x02\x01\x01\0\0", 9), "the document is not text: byte 127 at offset 0"},
        {std::string("<sync>\0</sync>", 15), "the document is not text: byte 0 at offset 6"},
        {std::string("\xff\xfe<\0s\0", 6), "the document is UTF-16; the editor's documents are UTF-8"},
        {std::string("<\0s\0y\0", 6), "the document is UTF-16; the editor's documents are UTF-8"},
    };
    // In the case where </sync> follows an open <track>, the closing tag doesn't count, so the
    // document is reported as cut short. UTF-16 is recognised with its byte-order mark or by the
    // zero after the first '<', while a zero at offset 6 is reported as a byte that is not text.
    for (const auto& c : cases) {
        EXPECT_FALSE(document.read(c.xml)) << c.xml;
        EXPECT_EQ(document.getError(), c.error) << c.xml;
    }
    // The three mark bytes are skipped, and a <sync/> that closes itself is a whole document,
    // unlike the empty text above.
    EXPECT_TRUE(document.read("\xef\xbb\xbf<sync/>")) << "a byte-order mark of UTF-8 is text";
}

// A key the editor got from the export and left alone is the exported
// keyframe, even when the timeline changed it on disk since.
TEST(EditorDocumentTest, AKeyLeftAloneIsTheBasesKeyframe) {
    // The base is the timeline as it was exported, and the other stands for the file changed
    // since. They differ only in the kind, easeout against hold, so the result shows which one was
    // used.
    const auto base = parsedTimeline("instance a priority 0\n  track x\n    1 easeout 0.123456789\n");
    const auto timeline = parsedTimeline("instance a priority 0\n  track x\n    1 hold 0.123456789\n");
    EditorDocument document;
    TrackContainer values;
    ASSERT_TRUE(document.read("<sync><track name=\"a:x\"><key row=\"1\" value=\"0.123457\" interpolation=\"1\"/>"
                              "</track></sync>"));
    // Type 1 and 0.123457 are what the base's easeout key looks like after the editor, so the key
    // counts as untouched. Compared with the timeline's hold, which exports as type 0, it would
    // look edited and become linear.
    ASSERT_TRUE(document.values(*timeline, base.get(), values));
    const InterpolateKeyframe& key = values.getTrackSet("a")->getTrack("x")->getKeyframes().at(0);
    EXPECT_EQ(key.interpolation, EaseOut);
    // The base's full value comes back, not the six digits in the document.
    EXPECT_EQ(key.value, 0.123456789f);
}

}  // namespace
