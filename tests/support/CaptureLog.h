// CaptureLog: collects the log lines written while the object lives, for
// tests of log lines, and puts the previous sink back when it ends.
#pragma once

#include "core/Log.h"

#include <string>
#include <utility>

class CaptureLog {
public:
    CaptureLog()
        : previous(Log::setSink([this](Log::Stream stream, const std::string& text) {
              (stream == Log::Error ? errors : output) += text;
          })) {}
    ~CaptureLog() { Log::setSink(std::move(previous)); }
    CaptureLog(const CaptureLog&) = delete;
    CaptureLog& operator=(const CaptureLog&) = delete;

    // The standard output lines, in order.
    std::string text() const { return output; }
    // The standard output lines since the last take, which starts afresh.
    std::string take() { return std::exchange(output, std::string()); }
    // The standard error lines, in order.
    std::string errorText() const { return errors; }

private:
    std::string output;
    std::string errors;
    Log::Sink previous;
};
