/*
 * Keeps the declared parameters and methods of one block class and answers lookups on them,
 * treating a list that was never set as one that declares nothing.
 */
#include "script/EffectDefinition.h"

// Takes ownership and replaces an earlier list instead of merging with it, so pointers got from
// getParameter() before the call no longer hold.
void EffectDefinition::setParameterDefinitions(std::unique_ptr<ParameterCollection> collection) {
    parameterDefinitions = std::move(collection);
}

void EffectDefinition::setMethodDefinitions(std::unique_ptr<ParameterCollection> collection) {
    methodDefinitions = std::move(collection);
}

bool EffectDefinition::hasParameter(const std::string& name) const {
    return parameterDefinitions && parameterDefinitions->has(name);
}

ParameterGroup* EffectDefinition::getParameter(const std::string& name) const {
    return parameterDefinitions ? parameterDefinitions->get(name) : nullptr;
}

bool EffectDefinition::hasMethod(const std::string& name) const {
    return methodDefinitions && methodDefinitions->has(name);
}

ParameterGroup* EffectDefinition::getMethod(const std::string& name) const {
    return methodDefinitions ? methodDefinitions->get(name) : nullptr;
}

std::unique_ptr<ParameterGroup> EffectDefinition::getDefaults() const {
    auto defaults = std::make_unique<ParameterGroup>("parameters");
    if (!parameterDefinitions) return defaults;
    for (const auto& [name, attributes] : parameterDefinitions->getGroups()) {
        // Only the default value is copied. The type and the options stay in the definition, where
        // the script parser looks them up to check the finished group.
        defaults->set(name, attributes->get("default"));
    }
    return defaults;
}

std::string EffectDefinition::toString() const {
    std::string text = "EffectDefinition {\n";
    text += "effect = " + effectName + "\n";
    text += parameterDefinitions ? parameterDefinitions->toString() : "No Parameters\n";
    text += methodDefinitions ? methodDefinitions->toString() : "No methods\n";
    return text + "}\n";
}
