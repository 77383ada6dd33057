/*
 * Builds the shader listing, with a marker line when the pool is empty, and logs the count first.
 */
#include "resources/DataShaderPool.h"

#include "core/Log.h"

std::string DataShaderPool::toString() const {
    Log() << "Shaders in pool : " << count();
    std::string text = "ShaderPool {\n";
    for (const auto& [name, shader] : elements) text += "  " + name + " = " + shader->toString() + "\n";
    if (elements.empty()) text += "<Empty>\n";
    return text + "}\n";
}
