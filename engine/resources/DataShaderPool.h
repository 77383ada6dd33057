// DataShaderPool: the built shader programs of the script's "shaders" block
// by name. A rebuild re-adds the same Shader under its name.
#pragma once

#include "resources/NamedPool.h"
#include "resources/Shader.h"

#include <string>

class DataShaderPool : public NamedPool<Shader> {
public:
    Shader* getShader(const std::string& name) const { return get(name); }

    int getSize() const override { return count(); }
    // Also prints the number of shaders to standard output.
    std::string toString() const override;
};
