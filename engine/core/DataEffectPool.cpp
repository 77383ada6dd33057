#include "core/DataEffectPool.h"

#include <iostream>

DataEffectPool::~DataEffectPool() {
    std::cout << "[Dispose effectPool]" << std::endl;
    disposeAll();
}

std::string DataEffectPool::toString() const {
    std::string text = "EffectPool {\n";
    for (const auto& [name, effect] : elements) text += "    " + name + " = Effect\n";
    return text + "}\n";
}
