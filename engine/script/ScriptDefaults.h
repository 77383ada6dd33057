// ScriptDefaults: every loaded definition, by block or class name.
//
// The demoscript parser asks it for a fresh copy of a block's default values
// and for the definition to validate an effect block against.
#pragma once

#include "script/EffectDefinition.h"

#include <map>
#include <memory>
#include <string>

class ScriptDefaults {
public:
    // Sets or replaces (the replaced definition is deleted).
    void add(const std::string& name, std::unique_ptr<EffectDefinition> definition);
    bool has(const std::string& name) const { return definitions.count(name) != 0; }
    // None when absent.
    EffectDefinition* getDefinition(const std::string& name) const;
    // A new defaults group owned by the caller; none when name is absent.
    std::unique_ptr<ParameterGroup> getDefaults(const std::string& name) const;

    std::string toString() const;

private:
    std::map<std::string, std::unique_ptr<EffectDefinition>> definitions;
};
