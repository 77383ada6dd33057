/*
 * Owns definitions in a map by name and answers lookups from it; getDefaults goes through
 * getDefinition, so an absent name gives null from both.
 */
#include "script/ScriptDefaults.h"

void ScriptDefaults::add(const std::string& name, std::unique_ptr<EffectDefinition> definition) {
    // Replacing an entry deletes the old definition, so pointers getDefinition gave out for it
    // must not be used afterwards.
    definitions[name] = std::move(definition);
}

EffectDefinition* ScriptDefaults::getDefinition(const std::string& name) const {
    const auto found = definitions.find(name);
    return found == definitions.end() ? nullptr : found->second.get();
}

std::unique_ptr<ParameterGroup> ScriptDefaults::getDefaults(const std::string& name) const {
    const EffectDefinition* definition = getDefinition(name);
    return definition ? definition->getDefaults() : nullptr;
}

std::string ScriptDefaults::toString() const {
    std::string text = "ScriptDefaults {\n";
    for (const auto& [name, definition] : definitions) {
        text += "Definition : " + name + "\n" + definition->toString() + "\n";
    }
    return text + "}\n";
}
