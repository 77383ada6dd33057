// Log: one line of the demo's log. What is streamed into it is written
// whole, with its line end, when the statement ends:
//
//   Log() << "Loading '" << file << "'";
//   Log(Log::Error) << text;              // the rare line meant for standard error
//   Log::text(pool->toString());          // a dump that ends its own lines
//
// Lines go to the sink: standard output (standard error for Error lines),
// flushed line by line so that a crash loses none and the two streams keep
// their order in a shared file. Tests put a capturing sink in its place.
// The log is written from the main thread only.
#pragma once

#include <functional>
#include <sstream>
#include <string>

class Log {
public:
    enum Stream { Output, Error };
    // Receives each finished line (or text) with its line ends.
    using Sink = std::function<void(Stream, const std::string&)>;

    explicit Log(Stream stream = Output);
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    template <typename T>
    Log& operator<<(const T& value) {
        line << value;
        return *this;
    }

    // Text that ends its own lines (a dump, a report), written as it stands.
    static void text(const std::string& lines, Stream stream = Output);

    // Puts sink in place and answers the one it replaces; an empty sink is
    // the console.
    static Sink setSink(Sink sink);

private:
    Stream stream;
    std::ostringstream line;
};
