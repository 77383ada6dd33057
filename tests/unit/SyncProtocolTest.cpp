/*
 * Checks the bytes exchanged with a sync-tracker editor without any socket. Hand-written messages
 * go through parse, and the client's own messages are compared with hand-written bytes, so an
 * error shared by reading and writing cannot hide. The result of parse, the byte count and the
 * error text are checked together: a complete message reports its length, by which a caller steps
 * on, while an incomplete or invalid one takes nothing. Whole messages come first, then cut ones,
 * wrong commands and random streams.
 */
#include "dev/sync/SyncProtocol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using sync_protocol::Parsed;

// Takes ints so that a value known only at run time, like the command in a loop below, can stand
// in the braces; a list of uint8_t would reject it as narrowing.
std::vector<uint8_t> bytes(std::initializer_list<int> list) {
    std::vector<uint8_t> out;
    for (int b : list) out.push_back(static_cast<uint8_t>(b));
    return out;
}

// 1.5f is 0x3FC00000.
const std::vector<uint8_t> setKey = bytes({0, 0, 0, 0, 7, 0, 1, 0, 2, 0x3F, 0xC0, 0, 0, 3});

TEST(SyncProtocol, ReadsEveryEditorMessage) {
    // Fields that a message does not carry are expected to be zero or false. The row bytes 0, 1,
    // 0, 2 make 65538, which would come out differently in another byte order, and a pause byte of
    // 9 shows that any value but 0 pauses.
    const struct {
        std::vector<uint8_t> data;
        sync_protocol::Command command;
        uint32_t track;
        uint32_t row;
        float value;
        uint8_t keyType;
        bool paused;
    } cases[] = {
        {setKey, sync_protocol::SetKey, 7, 65538, 1.5f, 3, false},
        {bytes({1, 0x12, 0x34, 0x56, 0x78, 0xFF, 0xFF, 0xFF, 0xFF}), sync_protocol::DeleteKey, 0x12345678, 0xFFFFFFFF,
         0, 0, false},
        {bytes({3, 0, 0, 1, 44}), sync_protocol::SetRow, 0, 300, 0, 0, false},
        {bytes({4, 1}), sync_protocol::Pause, 0, 0, 0, 0, true},
        {bytes({4, 0}), sync_protocol::Pause, 0, 0, 0, 0, false},
        {bytes({4, 9}), sync_protocol::Pause, 0, 0, 0, 0, true},
        {bytes({5}), sync_protocol::SaveTracks, 0, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> data = c.data;
        data.push_back(5);  // the next message's first byte is not taken
        sync_protocol::Message message;
        // A value that no case expects, so a parse that leaves the count unset is noticed.
        size_t used = 99;
        std::string error;
        ASSERT_EQ(sync_protocol::parse(data.data(), data.size(), message, used, error), Parsed::Complete);
        EXPECT_EQ(used, c.data.size());
        EXPECT_EQ(message.command, c.command);
        EXPECT_EQ(message.track, c.track);
        EXPECT_EQ(message.row, c.row);
        EXPECT_EQ(message.value, c.value);
        EXPECT_EQ(message.keyType, c.keyType);
        EXPECT_EQ(message.paused, c.paused);
    }
}

TEST(SyncProtocol, ATruncatedMessageWaitsForMore) {
    for (const std::vector<uint8_t>& whole : {setKey, bytes({1, 0, 0, 0, 0, 0, 0, 0, 0}), bytes({3, 0, 0, 0, 1}),
                                              bytes({4, 1})}) {
        // Tries every cut from no bytes at all to one byte short of the whole message.
        for (size_t size = 0; size < whole.size(); ++size) {
            sync_protocol::Message message;
            size_t used = 99;
            std::string error;
            EXPECT_EQ(sync_protocol::parse(whole.data(), size, message, used, error), Parsed::Incomplete) << size;
            // Nothing may be consumed, since the caller has to offer the same bytes again together
            // with the rest.
            EXPECT_EQ(used, 0u);
        }
    }
}

TEST(SyncProtocol, AByteThatIsNoEditorCommandIsInvalid) {
    // 2 is the client's own request; the editor never sends it.
    for (int command : {2, 6, 0x7F, 0xFF}) {
        // Four bytes follow the command, so the result cannot be put down to missing data.
        const std::vector<uint8_t> data = bytes({command, 0, 0, 0, 0});
        sync_protocol::Message message;
        size_t used = 99;
        std::string error;
        EXPECT_EQ(sync_protocol::parse(data.data(), data.size(), message, used, error), Parsed::Invalid);
        // The byte is named in decimal: 0xFF gives 255.
        EXPECT_EQ(error, "unknown command byte " + std::to_string(command));
        EXPECT_EQ(used, 0u);
    }
}

// Any bytes at all: every step takes at most what is left, and a stream
// ends in a message cut short or in a byte that is no command.
TEST(SyncProtocol, RandomStreamsStayInsideTheirBytes) {
    // The fixed seed gives the same streams on each run, so a failure can be repeated.
    std::mt19937 random(1338);
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> data(random() % 64);
        for (uint8_t& b : data) b = static_cast<uint8_t>(random() % 8);  // mostly command bytes
        size_t offset = 0;
        Parsed parsed = Parsed::Complete;
        while (parsed == Parsed::Complete) {
            sync_protocol::Message message;
            size_t used = 0;
            std::string error;
            parsed = sync_protocol::parse(data.data() + offset, data.size() - offset, message, used, error);
            ASSERT_LE(used, data.size() - offset);
            // Taking bytes and being complete must go together. A complete message of length 0
            // would keep this loop, and any caller that steps through a buffer, in one place for
            // good.
            ASSERT_EQ(parsed == Parsed::Complete, used > 0);
            offset += used;
        }
    }
}

TEST(SyncProtocol, WritesTheClientsMessages) {
    EXPECT_EQ(sync_protocol::getTrack("glow:radius"),
              bytes({2, 0, 0, 0, 11, 'g', 'l', 'o', 'w', ':', 'r', 'a', 'd', 'i', 'u', 's'}));
    EXPECT_EQ(sync_protocol::getTrack(""), bytes({2, 0, 0, 0, 0}));
    // 1024 characters is the longest name allowed, plus 5 bytes for the command and the length.
    // One more gives an empty result instead of a shortened name.
    EXPECT_EQ(sync_protocol::getTrack(std::string(1024, 'x')).size(), 1029u);
    EXPECT_TRUE(sync_protocol::getTrack(std::string(1025, 'x')).empty()) << "an oversized name is not sent";
    EXPECT_EQ(sync_protocol::setRow(0x01020304), bytes({3, 1, 2, 3, 4}));
    // Greetings go out without a length or an end mark, so each side has to know how many bytes to
    // read.
    EXPECT_EQ(std::strlen(sync_protocol::clientGreeting), 19u);
    EXPECT_EQ(std::strlen(sync_protocol::editorGreeting), 12u);
}

}  // namespace
