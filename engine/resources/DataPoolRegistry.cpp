/*
 * Joins the registered pools' dumps through their virtual toString().
 */
#include "resources/DataPoolRegistry.h"

std::string DataPoolRegistry::toString() const {
    std::string text;
    for (const auto& [name, pool] : pools.entries()) text += pool->toString();
    return text;
}
