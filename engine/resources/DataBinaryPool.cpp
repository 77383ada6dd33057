#include "resources/DataBinaryPool.h"

#include <iostream>

DataBinaryPool::~DataBinaryPool() {
    std::cout << "[Dispose binaryPool]" << std::endl;
    disposeAll();
}

// "num3dObjects" is the dump format's label for the add counter.
std::string DataBinaryPool::toString() const {
    std::string text = "DataBinaryPool {\n    num3dObjects = " + std::to_string(size) + "\n";
    for (const auto& [name, binary] : elements) text += "    " + name + " = " + binary->toString();
    return text + "}\n";
}
