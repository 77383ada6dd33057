// halvane-pack OUTPUT.7z ROOT [ROOT...]: packs every file under the roots into
// a non-solid 7z archive named as the resource loaders look entries up (see
// ArchivePacker). Exits non-zero with a message when no archive was produced.
#include "ArchivePacker.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: halvane-pack OUTPUT.7z ROOT [ROOT...]" << std::endl;
        return 2;
    }
    ArchivePacker packer(argv[1], std::vector<std::string>(argv + 2, argv + argc));
    if (!packer.pack()) {
        std::cerr << "halvane-pack: " << packer.getMessage() << std::endl;
        return 1;
    }
    if (!packer.wasUpToDate())
        std::cout << "halvane-pack: packed " << packer.fileCount() << " files into " << argv[1] << std::endl;
    return 0;
}
