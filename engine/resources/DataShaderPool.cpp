#include "resources/DataShaderPool.h"

#include <iostream>

std::string DataShaderPool::toString() const {
    std::cout << "Shaders in pool : " << count() << std::endl;
    std::string text = "ShaderPool {\n";
    for (const auto& [name, shader] : elements) text += "  " + name + " = " + shader->toString() + "\n";
    if (elements.empty()) text += "<Empty>\n";
    return text + "}\n";
}
