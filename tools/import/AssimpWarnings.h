// AssimpWarnings: collects the warnings and errors assimp logs while the
// object lives. Some readers repair a broken file silently but for a warning
// (faces with indices out of range are dropped); the importer refuses those.
#pragma once

#include <assimp/LogStream.hpp>

#include <string>
#include <vector>

class AssimpWarnings : public Assimp::LogStream {
public:
    AssimpWarnings();
    ~AssimpWarnings() override;
    AssimpWarnings(const AssimpWarnings&) = delete;
    AssimpWarnings& operator=(const AssimpWarnings&) = delete;

    void write(const char* message) override;
    // The first warning that says data was dropped for indices out of range; empty if none.
    std::string droppedData() const;

private:
    std::vector<std::string> messages;
};
