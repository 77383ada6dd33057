// SyncConnection: the TCP link to a sync-tracker editor, as its client. It
// connects and exchanges the greetings with a time limit (a start-up step),
// then sends small messages and takes in whatever has arrived without ever
// waiting, once a frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class SyncConnection {
public:
    SyncConnection() = default;
    ~SyncConnection();
    SyncConnection(const SyncConnection&) = delete;
    SyncConnection& operator=(const SyncConnection&) = delete;

    // Connects to the editor and greets it, waiting at most timeoutMs for
    // each step; false with getError() set when that fails.
    bool open(const std::string& host, uint16_t port, int timeoutMs);
    bool isOpen() const { return socketId >= 0; }
    void close();

    // False (and closed) when the bytes cannot all be sent within a second.
    bool send(const std::vector<uint8_t>& bytes);
    // Appends what has arrived, at most maxBytes, without waiting. False (and
    // closed) when the editor closed the connection or it failed.
    bool receive(std::vector<uint8_t>& buffer, size_t maxBytes);

    const std::string& getError() const { return error; }

private:
    bool connectTo(const std::string& host, uint16_t port, int timeoutMs);
    bool greet(int timeoutMs);
    bool fail(const std::string& text);

    int socketId = -1;
    std::string error;
};
