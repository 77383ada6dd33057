/*
 * Attaches itself to assimp's logger for its lifetime, stores each message without trailing line
 * ends, and searches them for reports of out-of-range data.
 */
#include "AssimpWarnings.h"

#include <assimp/DefaultLogger.hpp>

namespace {

constexpr unsigned severities = Assimp::Logger::Warn | Assimp::Logger::Err;

}  // namespace

AssimpWarnings::AssimpWarnings() {
    // assimp's logger is one per process; the importer reads one model at a time.
    Assimp::DefaultLogger::create(nullptr, Assimp::Logger::NORMAL, 0);
    Assimp::DefaultLogger::get()->attachStream(this, severities);
}

AssimpWarnings::~AssimpWarnings() {
    // Detach before kill: the logger deletes streams still attached to it, which would include
    // this object. The severities must match those attached to remove it fully.
    Assimp::DefaultLogger::get()->detachStream(this, severities);
    Assimp::DefaultLogger::kill();
}

void AssimpWarnings::write(const char* message) {
    std::string text = message;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    messages.push_back(text);
}

std::string AssimpWarnings::droppedData() const {
    for (const std::string& message : messages) {
        if (message.find("out-of-range") != std::string::npos || message.find("out of range") != std::string::npos) {
            return message;
        }
    }
    return "";
}
