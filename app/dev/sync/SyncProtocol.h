// SyncProtocol: the bytes of the sync-tracker protocol (GNU Rocket's), which
// links a demo to a tracker-style key editor over TCP. The demo is the
// client. Integers are 32-bit big-endian, floats travel as their bit pattern.
//
// The reading side is a pure function over a byte buffer: it never reads past
// the bytes it is given, so any input (truncated, hostile) is safe to feed it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sync_protocol {

constexpr uint16_t defaultPort = 1338;
// The client's greeting and the editor's answer, without terminating zeros.
constexpr char clientGreeting[] = "hello, synctracker!";
constexpr char editorGreeting[] = "hello, demo!";
constexpr size_t clientGreetingSize = sizeof clientGreeting - 1;
constexpr size_t editorGreetingSize = sizeof editorGreeting - 1;
// Longer track names are not requested (the editor shows them badly anyway).
constexpr size_t maxTrackNameSize = 1024;

enum Command : uint8_t { SetKey = 0, DeleteKey = 1, GetTrack = 2, SetRow = 3, Pause = 4, SaveTracks = 5 };

struct Message {
    Command command = SetKey;
    uint32_t track = 0;
    uint32_t row = 0;
    float value = 0.0f;
    uint8_t keyType = 0;  // EditorKeys::Type
    bool paused = false;
};

enum class Parsed { Complete, Incomplete, Invalid };

// Reads the editor's message at the front of data. Complete: message is
// filled and used says how many bytes it took. Incomplete: the bytes end
// inside the message; wait for more. Invalid: the first byte is no command
// the editor sends (error says which); the stream cannot be followed further.
Parsed parse(const uint8_t* data, size_t size, Message& message, size_t& used, std::string& error);

// The client's messages. An empty result means the name is too long.
std::vector<uint8_t> getTrack(const std::string& name);
std::vector<uint8_t> setRow(uint32_t row);

}  // namespace sync_protocol
