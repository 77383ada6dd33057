// DemoScriptParser: reads the demoscript into the system and effect
// parameter collections.
//
// The script is "{VKNDS1}" followed by named blocks of "key = value;"
// settings; "//" comments run to the line end. Blocks named instance*Class
// declare effect instances of a registered template class. With defaults on,
// every block starts from its definition's default values (loaded from the
// .def files once the "paths" block has been read) and effect settings are
// checked against the declared types and options. The setting "call" holds
// a method call (MethodCall.h), checked against the declared methods.
//
// Failures stop the parse and leave one message; groups stored before the
// failure stay. The results stay owned here until handed out by
// takeCollection ("system_parameters", "effect_parameters").
#pragma once

#include "script/ParameterCollection.h"
#include "script/ScriptDefaults.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class DataEffectPool;
class EffectDefinition;
class Tokenizer;

class DemoScriptParser {
public:
    // templates: the registered effect classes (none = no class registered).
    DemoScriptParser(const std::string& path, const DataEffectPool* templates);

    void setUseDefaults(bool flag) { useDefaults = flag; }
    void setVerbose(bool flag) { verbose = flag; }
    // Keeps every effect block whatever its class, with no template needed:
    // for tools that read only the script's outline (its system blocks and
    // which class each instance is).
    void setAnyClass(bool flag) { anyClass = flag; }

    void parse();
    // Loads the definition of every template class and of "system", "screen"
    // and "sound" from the "paths" block's "definition" directory.
    bool loadDefinitions();

    bool isOk() const { return ok; }
    std::string getMessage() const { return message; }
    // None when absent or already taken.
    ParameterCollection* getCollection(const std::string& name) const;
    std::unique_ptr<ParameterCollection> takeCollection(const std::string& name);
    const std::string& getTimelineText() const { return timelineText; }

private:
    bool checkHeader(Tokenizer& tokens);
    bool parseBlock(Tokenizer& tokens);
    std::unique_ptr<ParameterGroup> startingGroup(const std::string& name);
    bool readSettings(const std::string& name, const std::string& body, ParameterGroup& group);
    bool storeEffect(const std::string& name, std::unique_ptr<ParameterGroup> group);
    bool validate(const std::string& instance, const std::string& className, ParameterGroup& group);
    bool validateEntry(const std::string& instance, const std::string& className, const ParameterGroup* attributes,
                       const std::string& key, std::string& value);
    bool validateCall(const std::string& instance, const std::string& className, const EffectDefinition* definition,
                      const std::string& value);
    bool validateText(const std::string& context, const std::string& options, std::string& value);
    bool rejectType(const std::string& context, const std::string& type);
    std::string resolveReference(const std::string& value) const;
    std::vector<std::string> definitionNames() const;
    const ParameterGroup& systemBlock(const std::string& name) const;
    bool fail(const std::string& text);

    std::string scriptPath;
    std::string timelineText;
    std::string text;
    std::map<std::string, std::unique_ptr<ParameterCollection>> collections;
    std::unique_ptr<ScriptDefaults> defaults;
    const DataEffectPool* templates;
    std::string message = "Unknown error";
    bool ok = true;
    bool useDefaults = false;
    bool verbose = false;
    bool anyClass = false;
};
