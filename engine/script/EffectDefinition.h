// EffectDefinition: what one .def file declares for a block class.
//
// Parameters map to their attribute groups ("type", "default", "values"),
// methods to their argument descriptions under "00", "01", ... Either list
// may be absent when the file has no such block.
#pragma once

#include "script/ParameterCollection.h"

#include <memory>
#include <string>

class EffectDefinition {
public:
    void setParameterDefinitions(std::unique_ptr<ParameterCollection> collection);
    void setMethodDefinitions(std::unique_ptr<ParameterCollection> collection);

    bool hasParameter(const std::string& name) const;
    // None when the parameter is not declared.
    ParameterGroup* getParameter(const std::string& name) const;
    // Every declared parameter with its attributes; none without a block.
    const ParameterCollection* getParameterDefinitions() const { return parameterDefinitions.get(); }
    bool hasMethod(const std::string& name) const;
    ParameterGroup* getMethod(const std::string& name) const;

    // A fresh group named "parameters": every declared parameter with its
    // "default" attribute, or "NULL" when it declares none.
    std::unique_ptr<ParameterGroup> getDefaults() const;

    std::string toString() const;

private:
    std::string effectName;
    std::unique_ptr<ParameterCollection> parameterDefinitions;
    std::unique_ptr<ParameterCollection> methodDefinitions;
};
