// ImportCommand: halvane-import from its arguments to its exit status:
// 0 done, 1 the model cannot be read, is refused or a file cannot be
// written (nothing half-made is left), 2 a wrong command line.
// Everything it prints goes through the log.
#pragma once

#include "ImportOptions.h"
#include "ImportSettings.h"

#include <string>
#include <vector>

struct aiScene;
class ImportOutput;
class LeftOut;
struct ObjectData;

class ImportCommand {
public:
    static int run(const std::vector<std::string>& args);

private:
    explicit ImportCommand(const ImportOptions& options) : options(options) {}

    int import();
    bool convert(const aiScene& scene, ImportOutput& output, LeftOut& leftOut);
    bool addCameraPath(const aiScene& scene, ImportOutput& output);
    void summarise(const ObjectData& data, const LeftOut& leftOut) const;
    ImportSettings settings() const;
    int fail(const std::string& why) const;

    ImportOptions options;
    std::vector<std::string> outsidePictures;
};
