/*
 * Opens a non-blocking TCP socket to the editor, swaps fixed greetings with it, then moves raw
 * bytes both ways for a caller that parses them. Connecting, greeting and sending wait in poll
 * with a time limit, while receiving takes only what has already arrived. socketId is the shared
 * state: -1 means closed, and the loops of send and receive stop on it. A failure after the
 * connection stands goes through fail, which keeps the reason and closes, so the caller has to
 * open again before more bytes can flow.
 */
#include "dev/sync/SyncConnection.h"

#include "dev/sync/SyncProtocol.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

constexpr int sendTimeoutMs = 1000;

// Waits until the socket is ready for events; false on timeout or error.
bool waitFor(int socketId, short events, int timeoutMs) {
    pollfd entry{socketId, events, 0};
    int result;
    do {
        // A signal can interrupt poll before anything happened, so that is retried and not taken
        // for a failure.
        result = poll(&entry, 1, timeoutMs);
    } while (result < 0 && errno == EINTR);
    // An error or hang-up on the socket also counts as ready, so true does not mean success; the
    // caller's next socket call tells which it was.
    return result > 0;
}

}  // namespace

SyncConnection::~SyncConnection() { close(); }

void SyncConnection::close() {
    if (socketId >= 0) ::close(socketId);
    // With -1 set, a second close, such as the destructor's after fail, does nothing.
    socketId = -1;
}

// Callers build the text before the call, so closing the socket cannot change the errno it
// describes.
bool SyncConnection::fail(const std::string& text) {
    error = text;
    close();
    return false;
}

bool SyncConnection::open(const std::string& host, uint16_t port, int timeoutMs) {
    close();
    error.clear();
    return connectTo(host, port, timeoutMs) && greet(timeoutMs);
}

bool SyncConnection::connectTo(const std::string& host, uint16_t port, int timeoutMs) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string where = host + ":" + std::to_string(port);
    if (const int status = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); status != 0)
        return fail("cannot find " + where + ": " + gai_strerror(status));
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, freeaddrinfo);
    std::string reason = "no address";
    // Each address gets the full timeoutMs: two silent ones at 2000 ms take 4 seconds.
    for (const addrinfo* address = found; address; address = address->ai_next) {
        socketId = socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address->ai_protocol);
        if (socketId < 0) continue;
        if (::connect(socketId, address->ai_addr, address->ai_addrlen) != 0 && errno != EINPROGRESS) {
            reason = std::strerror(errno);
            close();
            continue;
        }
        int status = 0;
        socklen_t length = sizeof status;
        // A non-blocking connect ends when the socket turns writable, whether it worked or not;
        // SO_ERROR then holds the outcome.
        if (!waitFor(socketId, POLLOUT, timeoutMs)) {
            reason = "no answer";
        } else if (getsockopt(socketId, SOL_SOCKET, SO_ERROR, &status, &length) != 0 || status != 0) {
            reason = std::strerror(status);
        } else {
            // Small messages go out at once rather than waiting to be joined.
            const int on = 1;
            setsockopt(socketId, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            return true;
        }
        close();
    }
    return fail("cannot connect to " + where + ": " + reason);
}

bool SyncConnection::greet(int timeoutMs) {
    const std::vector<uint8_t> hello(sync_protocol::clientGreeting,
                                     sync_protocol::clientGreeting + sync_protocol::clientGreetingSize);
    if (!send(hello)) return fail("the editor did not take the greeting");
    std::vector<uint8_t> answer;
    while (answer.size() < sync_protocol::editorGreetingSize) {
        if (!waitFor(socketId, POLLIN, timeoutMs)) return fail("the editor did not answer the greeting");
        // Asks only for the missing part of the greeting, so bytes the editor sends right behind
        // it stay in the socket for the first regular receive.
        if (!receive(answer, sync_protocol::editorGreetingSize - answer.size()))
            return fail("the editor closed the connection during the greeting");
    }
    if (std::memcmp(answer.data(), sync_protocol::editorGreeting, sync_protocol::editorGreetingSize) != 0)
        return fail("the other side is no sync-tracker editor (wrong greeting)");
    return true;
}

bool SyncConnection::send(const std::vector<uint8_t>& bytes) {
    size_t sent = 0;
    while (socketId >= 0 && sent < bytes.size()) {
        // Without MSG_NOSIGNAL, writing to a connection the editor closed would raise SIGPIPE,
        // which ends the process by default.
        const ssize_t count = ::send(socketId, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count > 0) {
            sent += static_cast<size_t>(count);
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The limit covers one wait for buffer space; it starts anew after each part that gets
            // through.
            if (!waitFor(socketId, POLLOUT, sendTimeoutMs)) return fail("the editor takes no more data");
        } else if (errno == EPIPE || errno == ECONNRESET) {
            return fail("the editor closed the connection");
        } else {
            return fail(std::string("sending failed: ") + std::strerror(errno));
        }
    }
    return socketId >= 0;
}

bool SyncConnection::receive(std::vector<uint8_t>& buffer, size_t maxBytes) {
    uint8_t chunk[4096];
    while (socketId >= 0 && maxBytes > 0) {
        // With maxBytes 5000 the first pass reads up to 4096 bytes and the next at most 904.
        const ssize_t count = recv(socketId, chunk, std::min(sizeof chunk, maxBytes), 0);
        if (count > 0) {
            buffer.insert(buffer.end(), chunk, chunk + count);
            maxBytes -= static_cast<size_t>(count);
        } else if (count == 0 || errno == ECONNRESET) {
            // Bytes appended before the close was noticed stay in the buffer, so the caller can
            // still use them after false.
            return fail("the editor closed the connection");
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Nothing more has arrived, which is a normal end: the result is true even if no byte
            // was added.
            break;
        } else {
            return fail(std::string("receiving failed: ") + std::strerror(errno));
        }
    }
    return socketId >= 0;
}
