// PictureFile: a picture the importer writes beside the object file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PictureFile {
    std::string name;  // the file name, also the texture's alias in the object
    std::vector<uint8_t> png;
};
