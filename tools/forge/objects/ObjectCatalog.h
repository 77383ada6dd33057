// ObjectCatalog: every 3D object the forge builds, by the alias the script's
// "objects" block gives it (the file is the alias + ".obj", with its ".kf"
// companion when the object has animations).
#pragma once

#include "forge/objects/SceneAssembler.h"

#include <string>
#include <vector>

class ObjectCatalog {
public:
    struct Entry {
        std::string name;
        SceneAssembler (*build)();
    };

    static const std::vector<Entry>& entries();
    // The entry of that name, or none.
    static const Entry* find(const std::string& name);
};
