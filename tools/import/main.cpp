// halvane-import: converts a model made in another 3D tool into the engine's
// object file, its ".kf" keyframes and a camera path (see the README).
#include "ImportCommand.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    return ImportCommand::run(std::vector<std::string>(argv + 1, argv + argc));
}
