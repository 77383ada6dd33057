// EffectListing: what each registered effect class takes, as Markdown (the
// text of docs/effects.md): its purpose, its parameters with type, default
// and values from its .def (read through the resource access, so from the
// archive or, with --files, the working directory), the tracks it declares
// and the resources it looks up under names of its own. Needs no GL context.
#pragma once

#include <ostream>
#include <string>

class EffectListing {
public:
    // Where the production keeps its definition files.
    static constexpr const char* definitionDirectory = "resources/definitions/";

    // Every class, or only the one named; false with an error text for an
    // unknown class or a definition file that does not read.
    bool write(std::ostream& out, const std::string& className);
    const std::string& getError() const { return error; }

private:
    bool writeClass(std::ostream& out, const std::string& name);

    std::string error;
};
