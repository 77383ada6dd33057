#include "core/Log.h"

#include <iostream>

namespace {

// Held by pointer and never destroyed: pools deleted during the program's
// own end still write their lines.
Log::Sink* installed = nullptr;

void writeToConsole(Log::Stream stream, const std::string& text) {
    std::ostream& out = stream == Log::Error ? std::cerr : std::cout;
    out << text << std::flush;
}

void write(Log::Stream stream, const std::string& text) {
    if (installed) {
        (*installed)(stream, text);
    } else {
        writeToConsole(stream, text);
    }
}

}  // namespace

Log::Log(Stream stream) : stream(stream) {}

Log::~Log() {
    line << '\n';
    write(stream, line.str());
}

void Log::text(const std::string& lines, Stream stream) {
    if (!lines.empty()) write(stream, lines);
}

Log::Sink Log::setSink(Sink sink) {
    Sink previous = installed ? std::move(*installed) : Sink();
    delete installed;
    installed = sink ? new Sink(std::move(sink)) : nullptr;
    return previous;
}
