/*
 * Logs the teardown of an effect pool before disposing its entries, and lists its names as text.
 */
#include "core/DataEffectPool.h"

#include "core/Log.h"

DataEffectPool::~DataEffectPool() {
    Log() << "[Dispose effectPool]";
    disposeAll();
}

std::string DataEffectPool::toString() const {
    std::string text = "EffectPool {\n";
    for (const auto& [name, effect] : elements) text += "    " + name + " = Effect\n";
    return text + "}\n";
}
