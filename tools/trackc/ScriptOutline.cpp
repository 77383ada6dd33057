/*
 * Reads a demoscript with the full parser but keeps only the time range, the row rate and a map
 * from instance to class. The system block is checked first and the classes are filled in last. A
 * failed read may already have changed some values, so the getters count only after read() has
 * returned true.
 */
#include "ScriptOutline.h"

#include "resources/ResourceAccess.h"
#include "script/DemoScriptParser.h"
#include "script/TextConversion.h"
#include "script/TimePosition.h"
#include "time/DemoTime.h"

namespace {

// A missing key is no error and leaves ms untouched, so the value the caller already holds stays
// in force.
bool readTime(const ParameterGroup& system, const std::string& key, uint32_t& ms) {
    if (!system.has(key)) return true;
    TimePosition time;
    time.parse(system.get(key));
    ms = time.getTotal();
    return time.isValid();
}

}  // namespace

bool ScriptOutline::fail(const std::string& message) {
    error = message;
    return false;
}

bool ScriptOutline::read(const std::string& path) {
    // Set before the parser runs; the mode is not put back afterwards.
    setResourceMode(Files);
    DemoScriptParser parser(path, nullptr);
    parser.setAnyClass(true);
    parser.parse();
    if (!parser.isOk()) return fail(parser.getMessage());
    const ParameterCollection* blocks = parser.getCollection("system_parameters");
    const ParameterGroup* system = blocks ? blocks->get("system") : nullptr;
    if (!system) return fail("the script has no \"system\" block");
    // The range must not be empty: with no stop given, a start of 30 minutes or later is refused
    // against the default stop of 1800000 ms.
    if (!readTime(*system, "start", start) || !readTime(*system, "stop", stop) || stop <= start) {
        return fail("the \"system\" block's start and stop are not a range of minutes:seconds:milliseconds");
    }
    rowRate = system->has("rowrate") ? toInt(system->get("rowrate")) : demo_time::defaultRowRate;
    if (rowRate < demo_time::minRowRate || rowRate > demo_time::maxRowRate) return fail("the \"system\" block's rowrate is not from 1 to 1000");
    classes.clear();
    for (const auto& [instance, group] : parser.getCollection("effect_parameters")->getGroups()) {
        classes[instance] = group->get("class");
    }
    return true;
}

std::string ScriptOutline::classOf(const std::string& instance) const {
    const auto found = classes.find(instance);
    return found == classes.end() ? "" : found->second;
}

std::vector<std::string> ScriptOutline::instances() const {
    std::vector<std::string> names;
    for (const auto& [instance, effectClass] : classes) names.push_back(instance);
    return names;
}
