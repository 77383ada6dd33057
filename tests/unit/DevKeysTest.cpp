/*
 * Checks how a development key becomes a command, and how a seek counted in rows becomes a time in
 * milliseconds. A key code and the rows per beat give an action with a signed row count;
 * seekTarget takes such a count with the current time, the row rate and the end, and returns a
 * time between 0 and that end. The key names for the log, the usage text and the README are held
 * against the same table, so a new key there also needs these expectations and the README changed.
 * The tests share no state.
 */
#include "dev/DevKeys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Seeks move by beats and bars (four beats) of whatever size the grid has.
TEST(DevKeys, KeysAndTheirSteps) {
    const struct {
        const char* name;
        int key;
        DevAction action;
        // Signed beats, multiplied by the grid's rows per beat below: page up is -4 beats, so -40
        // rows at 10 rows per beat and -24 at 6.
        int32_t beats;
    } cases[] = {
        {"space pauses", SDLK_SPACE, DevAction::TogglePause, 0},
        {"left: a beat back", SDLK_LEFT, DevAction::Seek, -1},
        {"right: a beat on", SDLK_RIGHT, DevAction::Seek, 1},
        {"page up: a bar back", SDLK_PAGEUP, DevAction::Seek, -4},
        {"page down: a bar on", SDLK_PAGEDOWN, DevAction::Seek, 4},
        {"home restarts", SDLK_HOME, DevAction::Restart, 0},
        {"r reloads the shaders", SDLK_r, DevAction::ReloadShaders, 0},
        {"e resets the effects", SDLK_e, DevAction::ResetEffects, 0},
        {"v reports", SDLK_v, DevAction::Report, 0},
        {"p writes the packing script", SDLK_p, DevAction::WritePackingScript, 0},
        {"s saves the timeline", SDLK_s, DevAction::SaveTimeline, 0},
        {"a does nothing", SDLK_a, DevAction::None, 0},
        {"escape is not a dev key", SDLK_ESCAPE, DevAction::None, 0},
    };
    for (const int32_t beatRows : {10, 6}) {
        for (const auto& c : cases) {
            const DevCommand command = dev_keys::command(c.key, beatRows);
            EXPECT_EQ(command.action, c.action) << c.name;
            EXPECT_EQ(command.rows, c.beats * beatRows) << c.name << ", beats of " << beatRows << " rows";
        }
    }
}

// The log line and the usage text's key list name the keys of the table.
TEST(DevKeys, TheKeyListsComeFromTheTable) {
    std::string names;
    for (const std::string& line : dev_keys::lineNames("/")) names += (names.empty() ? "" : ", ") + line;
    EXPECT_EQ(names, "Space, Left/Right, PageUp/PageDown, Home, R, E, V, P, S, Escape");
    const std::string usage = dev_keys::usageList();
    // Cuts the usage text after its second line break, so the wording and column widths of just
    // the first two entries are fixed here.
    EXPECT_EQ(usage.substr(0, usage.find('\n', usage.find('\n') + 1) + 1),
              "  Space           pause / resume\n  Left / Right    one beat back / forward\n");
    // One line for each of the ten names joined above, Escape included, although command() gives
    // no action for it.
    EXPECT_EQ(std::count(usage.begin(), usage.end(), '\n'), 10);
}

// The README lists the keys by hand, in a table of its own words: it names
// the same keys as the table, each once.
TEST(DevKeys, TheReadmeListsEveryKey) {
    std::ifstream readme(README_PATH);
    ASSERT_TRUE(readme) << README_PATH;
    std::vector<std::string> listed;
    bool inList = false;
    for (std::string line; std::getline(readme, line);) {
        // The header has to match to the letter. If it is reworded, nothing is collected and the
        // comparison at the end fails.
        if (line == "| key | what it does |") {
            inList = true;
        } else if (inList && line.rfind("| ", 0) == 0) {
            // Takes the first cell: in "| Space | pause |" the next " |" is at 7, so five
            // characters from position 2 give "Space".
            listed.push_back(line.substr(2, line.find(" |", 2) - 2));
        } else if (inList && line.rfind("|---", 0) != 0) {
            break;
        }
    }
    std::vector<std::string> keys = dev_keys::lineNames(" / ");
    // Sorting both sides leaves the README free to order its table, while a key listed twice still
    // makes the lists differ.
    std::sort(listed.begin(), listed.end());
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(listed, keys);
}

// The step counts from the row that holds the time, not from the time itself: 1234 ms at 20 rows
// per second is row 24, ten on is row 34, which starts at 1700. With 0 rows this goes back to
// 1200.
TEST(DevKeys, SeekTargets) {
    const struct {
        const char* name;
        uint32_t time;
        int32_t rows;
        int rate;
        uint32_t end;
        uint32_t expected;
    } cases[] = {
        {"one beat of the production's grid", 0, 10, 20, 64000, 500},
        {"row 24 -> row 34", 1234, 10, 20, 64000, 1700},
        {"row 24 -> row 14", 1234, -10, 20, 64000, 700},
        {"the start of the current row", 1234, 0, 20, 64000, 1200},
        {"clamped at 0", 300, -10, 20, 64000, 0},
        {"clamped at 0 from the start", 0, -40, 20, 64000, 0},
        {"clamped at the end", 63900, 10, 20, 64000, 64000},
        {"clamped at the end from the end", 64000, 40, 20, 64000, 64000},
        {"row 30 -> row 40 at 30 rows per second (1333 is row 39)", 1000, 10, 30, 64000, 1334},
        {"a row is a millisecond", 1000, 10, 1000, 64000, 1010},
        {"no wrap near the clock's end", 4294967295u, 10, 1000, 4294967295u, 4294967295u},
        {"one back from the clock's end", 4294967295u, -1, 1000, 4294967295u, 4294967294u},
        {"an absurd step back still lands inside", 5000, -2147483647, 20, 64000, 0},
        {"an absurd step on still lands inside", 5000, 2147483647, 20, 64000, 64000},
    };
    for (const auto& c : cases) EXPECT_EQ(dev_keys::seekTarget(c.time, c.rows, c.rate, c.end), c.expected) << c.name;
}

// At rates that do not divide 1000 a row's start is a fraction of a
// millisecond; the clock must read the target as the row the seek named.
TEST(DevKeys, ASeekLandsOnTheRowItNames) {
    for (const int rate : {1, 3, 7, 20, 24, 30, 60, 144, 999, 1000}) {
        for (const uint32_t from : {0u, 1u, 333u, 1000u, 1234u, 59999u}) {
            for (const int32_t rows : {1, -1, 10, 40, -40}) {
                // The cast makes the whole sum signed and 64 bits wide; in uint32_t a step before
                // row 0 would wrap to a huge row and pass the next check.
                const int64_t named = static_cast<int64_t>(from) * rate / 1000 + rows;
                // A seek before row 0 is clamped to time 0 and so cannot land on the row it names.
                if (named < 0) continue;
                // The largest possible end keeps the upper clamp out of play.
                const uint32_t target = dev_keys::seekTarget(from, rows, rate, UINT32_MAX);
                EXPECT_EQ(static_cast<int64_t>(target) * rate / 1000, named) << rate << " " << from << " " << rows;
                if (target > 0) {
                    // With at most 1000 rows per second, one millisecond back crosses at most one
                    // row, so the row before is exactly named - 1. At 30 rows per second 1334 is
                    // row 40 and 1333 is row 39.
                    EXPECT_EQ(static_cast<int64_t>(target - 1) * rate / 1000, named - 1)
                        << "the first millisecond of the row " << rate << " " << from << " " << rows;
                }
            }
        }
    }
}

}  // namespace
