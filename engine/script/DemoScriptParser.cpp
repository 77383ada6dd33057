/*
 * Reads a script in one forward pass into named groups of settings. The constructor only loads and
 * cleans the text, so the flags can still be set before parse() checks the header and walks the
 * blocks. A block's group starts empty or from defaults, is overlaid with the script's own
 * settings, and goes to the system or the effect collection; the timeline is kept as text instead.
 * Since no block is visited twice, a block sees only the definitions and system entries that
 * blocks above it brought in. Errors go through fail(), whose false result travels up the callers
 * and ends the pass.
 */
#include "script/DemoScriptParser.h"

#include "core/DataEffectPool.h"
#include "core/Log.h"
#include "resources/FileBuffer.h"
#include "resources/ResourceAccess.h"
#include "script/EffectDefinitionParser.h"
#include "script/MethodCall.h"
#include "script/TextConversion.h"
#include "script/Tokenizer.h"

namespace {

const char* const systemCollectionName = "system_parameters";
const char* const effectCollectionName = "effect_parameters";

// Keeps the code part of one line: "//" comments out the rest of it.
void appendCleanLine(std::string& result, const std::string& line) {
    // The marker counts anywhere in the line, inside a value too: "file = a//b;" keeps "file = a"
    // and loses its ';'.
    const size_t comment = line.find("//");
    if (comment == std::string::npos) {
        result += trim(line);
        // The '\r' keeps words of neighbouring lines apart: "a" above "b = 2" must not fuse into
        // the key "ab", which isSingleWord() would accept.
        result += '\r';
        return;
    }
    const std::string code = trim(line.substr(0, comment));
    if (code.empty()) return;
    result += code;
    result += '\r';
}

// Drops comments and empty lines; lines stay apart through '\r'.
std::string clean(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\n\r", start);
        if (end == std::string::npos) end = text.size();
        // The test skips the empty piece between '\r' and '\n', so a two-character line end does
        // not count as an extra line.
        if (end > start) appendCleanLine(result, text.substr(start, end - start));
        start = end + 1;
    }
    // parse() needs the end trimmed: blanks after the last '}' would be taken as the name of one
    // more block, which then fails for want of a '{'.
    return trim(result);
}

bool isEffectBlock(const std::string& name) { return name.find('*') != std::string::npos; }

std::string instanceName(const std::string& name) { return trim(name.substr(0, name.find('*'))); }

// The part after the first '*', up to any further '*'.
std::string className(const std::string& name) {
    // Call this only when isEffectBlock() holds; without a '*' the npos + 1 wraps to 0 and the
    // whole name would pass as the class. For "logo*Image*old" start is 5 and end is 10, which
    // gives "Image", while instanceName() gives "logo".
    const size_t start = name.find('*') + 1;
    const size_t end = name.find('*', start);
    return trim(name.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

std::string mismatchedBrackets(const std::string& name) {
    return "Error parsing demoscript!\nBlock have mismatching brackets\nBlock : '" + name + "'\n";
}

std::string missingDefaults(const std::string& className) {
    return "Error parsing demoscript!\nDefaults for block '" + className +
           "' not found!\nPossible Cause :\n- There is no .def file for the block\n"
           "- Block name have a spelling error?\n- paths { } is not the first block in the demoscript?\n";
}

std::string settingError(const std::string& name, const std::string& key) {
    return "Error while parsing demoscript!\nBlock : '" + name + "'\nError: Parameter '" + key + "' ";
}

std::string effectError(const std::string& instance) {
    return "Error while parsing demoscript!\nBlock : '" + instance + "' (Effect Definition)\n";
}

// An empty key has no tokens and is refused as well, not only a key of several words.
bool isSingleWord(const std::string& key) { return Tokenizer(key, " \t\n\r").countTokens() == 1; }

// Method arguments are checked like settings of the declared type.
bool fitsType(const std::string& type, const std::string& value) {
    // A declared type outside these four fits no value, so a method that declares one for an
    // argument rejects every call.
    if (type == "float") return isFloat(value);
    if (type == "int") return isInteger(value);
    if (type == "bool") return isBool(value);
    return type == "string";
}

bool isOption(const std::string& value, const std::string& options) {
    Tokenizer choices(options, ",");
    while (choices.hasMoreTokens()) {
        // The choices are trimmed but compared exactly, case included: "add, blend" accepts
        // "blend" and not "Blend".
        if (trim(choices.nextToken()) == value) return true;
    }
    return false;
}

}  // namespace

// The templates are borrowed, not owned, and are still read during parse() and loadDefinitions(),
// so they must outlive those calls.
DemoScriptParser::DemoScriptParser(const std::string& path, const DataEffectPool* templates)
    : scriptPath(path), templates(templates) {
    std::unique_ptr<FileBuffer> file = loadTextFile(path);
    // A load failure is recorded rather than thrown; parse() then returns at once and creates no
    // collections, so getCollection() gives null.
    if (!file || !file->isLoaded()) {
        fail("DemoScriptParser : '" + path + "' not found!");
        return;
    }
    text = clean(file->getText());
}

ParameterCollection* DemoScriptParser::getCollection(const std::string& name) const {
    const auto found = collections.find(name);
    return found == collections.end() ? nullptr : found->second.get();
}

std::unique_ptr<ParameterCollection> DemoScriptParser::takeCollection(const std::string& name) {
    const auto found = collections.find(name);
    if (found == collections.end()) return nullptr;
    // The pointer is moved out before the entry is erased. Erasing it, rather than leaving an
    // empty pointer behind, makes later lookups report the collection as absent.
    std::unique_ptr<ParameterCollection> collection = std::move(found->second);
    collections.erase(found);
    return collection;
}

void DemoScriptParser::parse() {
    if (!ok) return;
    // Both collections are made before the first block is read, because parseBlock() and
    // storeEffect() use them without a null check. A repeated parse() replaces them.
    collections[systemCollectionName] = std::make_unique<ParameterCollection>();
    collections[effectCollectionName] = std::make_unique<ParameterCollection>();
    // The braces are returned as tokens of their own; the header and bracket checks depend on
    // seeing them.
    Tokenizer tokens(text, "{}", true);
    if (!checkHeader(tokens)) return;
    while (tokens.hasMoreTokens()) {
        if (!parseBlock(tokens)) return;
    }
}

bool DemoScriptParser::checkHeader(Tokenizer& tokens) {
    std::string header;
    // Takes "{", "VKNDS1" and "}", which leaves the tokenizer at the first block name. The pieces
    // are not trimmed, so "{ VKNDS1 }" is refused.
    for (int i = 0; i < 3; ++i) header += tokens.nextToken();
    if (header == "{VKNDS1}") return true;
    return fail("Error while parsing demoscript!\nInvalid Script Header\nHeader : '" + header + "'\n");
}

bool DemoScriptParser::parseBlock(Tokenizer& tokens) {
    const std::string name = clean(tokens.nextToken());
    if (trim(tokens.nextToken()) != "{") return fail(mismatchedBrackets(name));
    const std::string body = clean(tokens.nextToken());
    // With nothing between the braces the next token is already the closing one, so no further
    // token may be read. A block holding only blanks goes on instead and is handled as a block
    // without settings.
    if (body == "}") return true;  // an empty block leaves no trace
    if (trim(tokens.nextToken()) != "}") return fail(mismatchedBrackets(name));
    if (name == "timeline") {
        timelineText = body;
        return true;
    }
    std::unique_ptr<ParameterGroup> group = startingGroup(name);
    // An empty pointer means startingGroup() has already set the message, so it is not set again
    // here.
    if (!group || !readSettings(name, body, *group)) return false;
    if (isEffectBlock(name)) return storeEffect(name, std::move(group));
    getCollection(systemCollectionName)->add(name, std::move(group));
    // The "paths" group must be stored first, since loadDefinitions() looks up its directory
    // there.
    if (name == "paths" && useDefaults) return loadDefinitions();
    return true;
}

// A copy of the block's defaults, or an empty group; none (with the message
// set) for an effect class without a definition.
std::unique_ptr<ParameterGroup> DemoScriptParser::startingGroup(const std::string& name) {
    // The "paths" block cannot have defaults: it is the one that tells where the definitions are.
    if (!useDefaults || name == "paths") return std::make_unique<ParameterGroup>();
    if (isEffectBlock(name)) {
        const std::string effectClass = className(name);
        // Before "paths" has been read there are no definitions at all, so with defaults on an
        // effect block placed above it fails here. A system block in that place just starts empty.
        std::unique_ptr<ParameterGroup> group = defaults ? defaults->getDefaults(effectClass) : nullptr;
        if (!group) fail(missingDefaults(effectClass));
        return group;
    }
    std::unique_ptr<ParameterGroup> group = defaults ? defaults->getDefaults(name) : nullptr;
    if (!group) return std::make_unique<ParameterGroup>();
    if (verbose) {
        Log() << "block name : " << name;
        Log::text(group->toString());
    }
    return group;
}

bool DemoScriptParser::readSettings(const std::string& name, const std::string& body, ParameterGroup& group) {
    Tokenizer statements(body, ";");
    while (statements.hasMoreTokens()) {
        Tokenizer sides(trim(statements.nextToken()), "=");
        const std::string key = trim(sides.nextToken());
        const std::string value = trim(sides.nextToken());
        // A ';' missing after a line without '=' shows up here: "a" above "b = 2;" gives the key
        // "a\rb", which is two words.
        if (!isSingleWord(key)) {
            return fail(settingError(name, key) +
                        "is not a single word.\nProbable cause: Semocolon forgotten or misplaced");
        }
        // The count covers the whole statement, not what is left after the two reads above. "a =
        // 1" above "b = 2;" without its ';' splits at both '=' into three parts and is caught
        // here.
        if (sides.countTokens() > 2) {
            return fail(settingError(name, key) + "have too many tokens.\nValue : '" + value +
                        "'\nProbable cause: Semocolon forgotten or misplaced");
        }
        if (sides.countTokens() < 2) {
            return fail(settingError(name, key) +
                        "dont seem to have a value\nProbable cause: Semocolon misplaced or no assigned value ('" + key +
                        " = ;')");
        }
        // Settings go over the defaults already in the group, so a key the script leaves out keeps
        // its default.
        group.set(key, value);
    }
    return true;
}

bool DemoScriptParser::storeEffect(const std::string& name, std::unique_ptr<ParameterGroup> group) {
    const std::string instance = instanceName(name);
    const std::string effectClass = className(name);
    // With anyClass set the template list is not consulted, so it may be null; otherwise a null
    // list refuses every effect.
    if (!anyClass && (!templates || !templates->has(effectClass))) {
        return fail(effectError(instance) + "Error : Effect template '" + effectClass +
                    "' do not exist!\nProbable cause : Spelling error or your effect template is not added to the "
                    "Demosys.\n");
    }
    ParameterCollection* effects = getCollection(effectCollectionName);
    if (effects->has(instance)) {
        return fail(effectError(instance) + "Error : Redefinition of scriptobject '" + instance +
                    "'\nProbable cause : You have two or more effects with identical names\nEffect names must be "
                    "unique!\n");
    }
    if (useDefaults && !validate(instance, effectClass, *group)) return false;
    // This has to follow validate(), which would refuse "class" as a parameter the definition does
    // not declare. It also overrides a "class" setting made in the script.
    group->set("class", effectClass);
    effects->add(instance, std::move(group));
    return true;
}

// Defaults included, in key order; string references are resolved in place.
bool DemoScriptParser::validate(const std::string& instance, const std::string& effectClass, ParameterGroup& group) {
    const EffectDefinition* definition = defaults ? defaults->getDefinition(effectClass) : nullptr;
    // The entries hold defaults as well as settings, so a bad default in a definition stops the
    // script just like a bad setting.
    for (const auto& [key, stored] : group.getEntries()) {
        if (key == MethodCall::settingKey) {
            // A call is looked up among the declared methods, not the parameters, and its text is
            // stored unchanged.
            if (!validateCall(instance, effectClass, definition, stored)) return false;
            continue;
        }
        std::string value = stored;
        const ParameterGroup* attributes = definition ? definition->getParameter(key) : nullptr;
        if (!validateEntry(instance, effectClass, attributes, key, value)) return false;
        // Only the key being visited is rewritten, so the loop adds no entries to the group it
        // walks.
        group.set(key, value);
    }
    return true;
}

bool DemoScriptParser::validateEntry(const std::string& instance, const std::string& effectClass,
                                     const ParameterGroup* attributes, const std::string& key, std::string& value) {
    const std::string parameter = effectError(instance) + "Parameter :  '" + key + "'\n";
    if (!attributes) return fail(parameter + "Error :  Not defined as a valid parameter for " + effectClass + "\n");
    const std::string context = parameter + "Value :  '" + value + "'\n";
    const std::string type = attributes->get("type");
    if (type == "float") {
        // fail() returns false, so the expression is true for a good value and otherwise sets the
        // message and yields false.
        return isFloat(value) ||
               fail(context + "Error :  value is not a float as defined in " + effectClass + ".def\n");
    }
    if (type == "int") {
        return isInteger(value) ||
               fail(context + "Error :  value is not an int as defined in " + effectClass + ".def\n");
    }
    if (type == "bool") {
        return isBool(value) || fail(context + "Error :  value is not a bool as defined in " + effectClass + ".def\n");
    }
    if (type == "string") return validateText(context, attributes->get("values"), value);
    return rejectType(context, type);
}

bool DemoScriptParser::validateCall(const std::string& instance, const std::string& effectClass,
                                    const EffectDefinition* definition, const std::string& value) {
    const std::string context = effectError(instance) + "Parameter :  '" + MethodCall::settingKey + "'\nValue :  '" +
                                value + "'\n";
    MethodCall call;
    std::string reason;
    if (!call.parse(value, reason)) {
        return fail(context + "Error :  malformed method call: " + reason +
                    "\nValid syntax : call = method(argument, argument, ...);\n");
    }
    const std::string& method = call.getName();
    const ParameterGroup* declared = definition ? definition->getMethod(method) : nullptr;
    if (!declared) {
        return fail(context + "Error :  method '" + method + "' is not declared in " + effectClass + ".def\n");
    }
    const std::vector<std::string>& arguments = call.getArguments();
    if (static_cast<size_t>(declared->count()) != arguments.size()) {
        return fail(context + "Error :  method '" + method + "' takes " + std::to_string(declared->count()) +
                    " arguments as declared in " + effectClass + ".def, not " + std::to_string(arguments.size()) +
                    "\n");
    }
    for (size_t i = 0; i < arguments.size(); ++i) {
        // The declaration holds one type per argument in call order, so position i describes
        // argument i; the count check above keeps the index in range.
        const std::string type = declared->valueAt(static_cast<int>(i));
        if (!fitsType(type, arguments[i])) {
            return fail(context + "Error :  argument " + std::to_string(i + 1) + " of '" + method + "' is not a " +
                        type + " as declared in " + effectClass + ".def\n");
        }
    }
    return true;
}

bool DemoScriptParser::validateText(const std::string& context, const std::string& options, std::string& value) {
    // "<string>" declares free text. Otherwise the value is compared as written, before any
    // "block[key]" in it is resolved.
    if (options != "<string>" && !isOption(value, options)) {
        return fail(context + "Error :  value is not a valid option\nDefined options are : " + options + "\n");
    }
    value = resolveReference(value);
    // An empty text stands for a failed lookup, so a value that was empty from the start is
    // refused with the same message.
    return !value.empty() || fail(context + "Error : Reverse lookup failed\n");
}

// Reported on standard error as well: a definition file is wrong, not the script.
bool DemoScriptParser::rejectType(const std::string& context, const std::string& type) {
    const std::string text = context + "Param type : " + type + "\nError : Parameter type is not supported!";
    Log(Log::Error) << text;
    return fail(text);
}

// "block[key]" names an entry of an earlier system block and becomes "key";
// the empty text when there is no such entry. Text without both brackets
// passes unchanged.
std::string DemoScriptParser::resolveReference(const std::string& value) const {
    const size_t open = value.find('[');
    const size_t close = value.find(']');
    if (open == std::string::npos || close == std::string::npos) return value;
    if (close < open) return "";
    const std::string key = value.substr(open + 1, close - open - 1);
    // The result is the key itself, not the value stored under it: "sound[beat]" becomes "beat" if
    // the block "sound" has such an entry. The block name is not trimmed, and text after ']' is
    // ignored.
    return systemBlock(value.substr(0, open)).has(key) ? key : "";
}

bool DemoScriptParser::loadDefinitions() {
    Log() << "[Parsing .def files]";
    defaults = std::make_unique<ScriptDefaults>();
    const std::string directory = systemBlock("paths").get("definition");
    if (verbose) Log() << "path = " << directory;
    for (const std::string& name : definitionNames()) {
        // The parts are joined without a separator, so the directory must end in one: "defs/" and
        // "screen" give "defs/screen.def".
        const std::string path = directory + name + ".def";
        if (verbose) Log() << "Loading definition : '" << path;
        EffectDefinitionParser definitionParser(path);
        std::unique_ptr<EffectDefinition> definition = definitionParser.parse();
        // One unreadable definition ends the whole parse, even if the script never uses that
        // class.
        if (!definition) return fail(definitionParser.getMessage());
        defaults->add(name, std::move(definition));
    }
    return true;
}

// Every registered class in name order, then the engine's own blocks.
std::vector<std::string> DemoScriptParser::definitionNames() const {
    std::vector<std::string> names;
    if (templates) {
        for (const auto& entry : templates->entries()) {
            if (verbose) Log() << "-> " << entry.first;
            names.push_back(entry.first);
        }
    }
    for (const char* name : {"system", "screen", "sound"}) names.push_back(name);
    return names;
}

// An absent block (or collection) reads as an empty group.
const ParameterGroup& DemoScriptParser::systemBlock(const std::string& name) const {
    // Static, so the returned reference stays valid after the call.
    static const ParameterGroup none;
    const ParameterCollection* blocks = getCollection(systemCollectionName);
    const ParameterGroup* group = blocks ? blocks->get(name) : nullptr;
    return group ? *group : none;
}

// Nothing sets ok back to true, so a parser that has failed once stays failed and parse() does
// nothing more.
bool DemoScriptParser::fail(const std::string& text) {
    message = text;
    ok = false;
    return false;
}
