// EffectCatalogue: the production's effect classes in their fixed
// registration order, each with a one-line purpose and the resources it
// looks up under names of its own (not those a parameter names). The demo
// registers its templates from here, and --list-effects describes them.
#pragma once

#include <memory>
#include <string>
#include <vector>

class Effect;
class VKNDemosys;

class EffectCatalogue {
public:
    // A resource the class looks up by a fixed name, as its report calls it:
    // kind "3D object", name "arena".
    struct Lookup {
        std::string kind;
        std::string name;
    };
    struct Entry {
        std::string name;
        std::string purpose;
        std::vector<Lookup> lookups;
        std::unique_ptr<Effect> (*make)();
    };

    static const std::vector<Entry>& entries();
    // None when no class has that name.
    static const Entry* find(const std::string& name);
    // The class names in registration order, comma separated.
    static std::string names();
    // "Unknown effect class 'X'; the classes are: BlendEffect, ..."
    static std::string unknownClass(const std::string& name);
    // The tracks a fresh instance of the class declares, in its order.
    static std::vector<std::string> declaredTracks(const Entry& entry);
    static void registerAll(VKNDemosys& demosys);
};
