/*
 * Runs word lists through a small option table and compares one string that tells what the actions
 * saw and how the parse ended. The actions append to a shared list, and read joins that list with
 * ok or the refusal text. This shows both the order of the calls and what had already happened
 * before a refusal. The usage text is checked against exact columns.
 */
#include "core/OptionTable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// A small command line: two switches, a value, an optional value, a help that
// ends the parse, and every other word kept in order; what each action saw is
// written down as "name=value".
struct Line {
    // The callbacks hold this, so a Line has to stay where it was built; those of a copy would
    // still write into the first one's list.
    explicit Line(bool emptyIsMissing = false)
        : table({.otherWord =
                     [this](const std::string& word, std::string& message) {
                         // Words with a double dash that reach this point match no option. A
                         // single dash passes as an ordinary word, as -q shows below.
                         if (word.rfind("--", 0) == 0) {
                             message = "unknown " + word;
                             return false;
                         }
                         seen.push_back(word);
                         return true;
                     },
                 .missingValue = [](const OptionTable::Option& option) { return option.name + " needs a value"; },
                 .refusedValue = [](const OptionTable::Option& option,
                                    const std::string& value) { return "bad '" + value + "' for " + option.name; },
                 .emptyIsMissing = emptyIsMissing}) {
        table.add("--quiet", "", "say less", note("--quiet"));
        table.add("--level", "N", "a level from 0 to 9", [this](const std::string& value, std::string& message) {
            // A message set by the action is kept; when it stays empty, as for x, refusedValue
            // words the refusal.
            if (value == "own") message = "the level is refused in its own words";
            // The cast matters because isdigit is undefined for negative char values.
            if (value.size() != 1 || !std::isdigit(static_cast<unsigned char>(value[0]))) return false;
            seen.push_back("--level=" + value);
            return true;
        });
        // withoutValue runs when --list is the last word or another option follows. An empty next
        // word still counts as a value and goes to the action.
        table.add({.name = "--list",
                   .placeholder = "[WHAT]",
                   .help = "list everything,\nor WHAT",
                   .action = note("--list"),
                   .withoutValue = [this] { seen.push_back("--list alone"); }});
        table.add("--name", "TEXT", "any text", note("--name"));
        table.add(
            {.name = "--help", .help = "show this text", .action = note("--help"), .alias = "-h", .endsParse = true});
    }

    OptionTable::Action note(const std::string& name) {
        return [this, name](const std::string& value, std::string&) {
            // An empty value leaves just the name, so a switch and an option given an empty text
            // look alike in the result.
            seen.push_back(value.empty() ? name : name + "=" + value);
            return true;
        };
    }

    // The list is not cleared, so a Line is good for one call.
    std::string read(const std::vector<std::string>& words) {
        std::string message;
        const bool accepted = table.parse(words, message);
        std::string said;
        for (const std::string& word : seen) said += word + " ";
        return said + (accepted ? "ok" : "refused: " + message);
    }

    std::vector<std::string> seen;
    OptionTable table;
};

TEST(OptionTable, ReadsTheWordsInOrder) {
    // An option that ends the parse hides whatever follows: -h before --level reports no missing
    // value. An error before it still counts, so --bogus ahead of --help is refused.
    const struct {
        std::vector<std::string> words;
        const char* expected;
    } cases[] = {
        {{}, "ok"},
        {{"a", "--quiet", "b"}, "a --quiet b ok"},
        {{"--level", "3", "x"}, "--level=3 x ok"},
        {{"--name", "--quiet"}, "--name=--quiet ok"},  // a value is the next word, whatever it holds
        {{"--name", ""}, "--name ok"},
        {{"--bogus", "--quiet"}, "refused: unknown --bogus"},
        {{"a", "--level"}, "a refused: --level needs a value"},
        {{"--level", "x", "--quiet"}, "refused: bad 'x' for --level"},
        {{"--level", "own"}, "refused: the level is refused in its own words"},
        {{"--list"}, "--list alone ok"},
        {{"--list", "--quiet"}, "--list alone --quiet ok"},
        {{"--list", "shapes", "b"}, "--list=shapes b ok"},
        {{"--list", ""}, "--list ok"},
        {{"a", "--help", "--bogus"}, "a --help ok"},
        {{"-h", "--level"}, "--help ok"},
        {{"--bogus", "--help"}, "refused: unknown --bogus"},
        {{"-q"}, "-q ok"},
    };
    for (const auto& c : cases) {
        Line line;
        EXPECT_EQ(line.read(c.words), c.expected) << testing::PrintToString(c.words);
    }
}

TEST(OptionTable, AnEmptyValueCanCountAsMissing) {
    Line line(true);
    EXPECT_EQ(line.read({"--name", "", "b"}), "refused: --name needs a value");
    // Under this setting an empty text is refused even for the option whose value may be left out.
    Line optional(true);
    EXPECT_EQ(optional.read({"--list", ""}), "refused: --list needs a value");
}

// Help from the column on; a longer name pushes it two blanks further, and
// the lines after the first start at the column. Aliases are not shown.
TEST(OptionTable, WritesTheUsageInTheOrderOfTheTable) {
    Line line;
    // With two leading blanks --quiet ends at column 9 and is padded to 12. The level option ends
    // at 11, and its two blanks take it to 13.
    EXPECT_EQ(line.table.usage(12),
              "  --quiet   say less\n"
              "  --level N  a level from 0 to 9\n"
              "  --list [WHAT]  list everything,\n"
              "            or WHAT\n"
              "  --name TEXT  any text\n"
              "  --help    show this text\n");
    // At 13 the level option just fits, so both help texts now start in the same column; 22
    // characters of the first line and 16 of the second make 38.
    EXPECT_EQ(line.table.usage(13).substr(0, 38), "  --quiet    say less\n  --level N  a l");
}

}  // namespace
