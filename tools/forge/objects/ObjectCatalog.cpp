/*
 * Lists the buildable objects with their build functions and looks them up by exact name; nothing
 * is built until a caller invokes an entry's function.
 */
#include "forge/objects/ObjectCatalog.h"

#include "forge/objects/ArenaGenerator.h"
#include "forge/objects/DroidGenerator.h"

const std::vector<ObjectCatalog::Entry>& ObjectCatalog::entries() {
    static const std::vector<Entry> all = {
        {"arena", &ArenaGenerator::build},
        {"droid", &DroidGenerator::droid},
        {"master_droid", &DroidGenerator::masterDroid},
    };
    // The list is static, so pointers handed out by find() stay valid.
    return all;
}

const ObjectCatalog::Entry* ObjectCatalog::find(const std::string& name) {
    for (const Entry& entry : entries()) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}
