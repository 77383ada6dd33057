#include "resources/DataBinaryPool.h"

#include "core/Log.h"

DataBinaryPool::~DataBinaryPool() {
    Log() << "[Dispose binaryPool]";
    disposeAll();
}

// "num3dObjects" is the dump format's label for the add counter.
std::string DataBinaryPool::toString() const {
    std::string text = "DataBinaryPool {\n    num3dObjects = " + std::to_string(size) + "\n";
    for (const auto& [name, binary] : elements) text += "    " + name + " = " + binary->toString();
    return text + "}\n";
}
