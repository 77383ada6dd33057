/*
 * Turns received bytes into editor messages and the client's requests into bytes. parse finds the
 * whole size from the command byte before it reads further, then decodes by fixed offsets, so each
 * call handles one message at the front of the buffer. Nothing is kept between calls: a caller
 * moves on by used and passes the remaining bytes again.
 */
#include "dev/sync/SyncProtocol.h"

#include <cstring>

namespace sync_protocol {

namespace {

uint32_t readUint(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 |
           static_cast<uint32_t>(at[2]) << 8 | static_cast<uint32_t>(at[3]);
}

void appendUint(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// The whole size of a message the editor sends, by its command byte; 0 for
// a byte that is no such command.
size_t messageSize(uint8_t command) {
    switch (command) {
    case SetKey: return 1 + 4 + 4 + 4 + 1;
    case DeleteKey: return 1 + 4 + 4;
    case SetRow: return 1 + 4;
    case Pause: return 1 + 1;
    case SaveTracks: return 1;
    // GetTrack ends here too, as it travels only from client to editor, so parse reports it as
    // invalid.
    default: return 0;
    }
}

}  // namespace

Parsed parse(const uint8_t* data, size_t size, Message& message, size_t& used, std::string& error) {
    used = 0;
    if (size == 0) return Parsed::Incomplete;
    const size_t whole = messageSize(data[0]);
    if (whole == 0) {
        error = "unknown command byte " + std::to_string(data[0]);
        return Parsed::Invalid;
    }
    // With 13 of SetKey's 14 bytes present, used stays 0 and message is left untouched.
    if (size < whole) return Parsed::Incomplete;
    // Fields the command does not carry go back to their defaults instead of keeping an earlier
    // message's values.
    message = Message();
    message.command = static_cast<Command>(data[0]);
    switch (message.command) {
    case SetKey: {
        message.track = readUint(data + 1);
        message.row = readUint(data + 5);
        const uint32_t bits = readUint(data + 9);
        // Copying the bits avoids a numeric conversion: bytes 3F 80 00 00 become 1.0f, not
        // 1065353216.
        std::memcpy(&message.value, &bits, sizeof bits);
        message.keyType = data[13];
        break;
    }
    case DeleteKey:
        message.track = readUint(data + 1);
        message.row = readUint(data + 5);
        break;
    case SetRow: message.row = readUint(data + 1); break;
    case Pause: message.paused = data[1] != 0; break;
    default: break;
    }
    used = whole;
    return Parsed::Complete;
}

std::vector<uint8_t> getTrack(const std::string& name) {
    if (name.size() > maxTrackNameSize) return {};
    std::vector<uint8_t> bytes{GetTrack};
    appendUint(bytes, static_cast<uint32_t>(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
    return bytes;
}

std::vector<uint8_t> setRow(uint32_t row) {
    std::vector<uint8_t> bytes{SetRow};
    appendUint(bytes, row);
    return bytes;
}

}  // namespace sync_protocol
