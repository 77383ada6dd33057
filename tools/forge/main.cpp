// halvane-forge: writes the production's generated content (pictures, the
// text writer's font atlas and the song) into the build tree.
#include "forge/ForgeCommand.h"

#include <iostream>

int main(int argc, char** argv) {
    return ForgeCommand::run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
