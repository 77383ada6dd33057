// The catalogue's fixed lookups stay true: each class, initialised with its
// definition's defaults and empty pools, reports what it looks up; the names
// no parameter gave are the names the catalogue lists for it. Nodes and
// cameras are looked up inside a scene, which empty pools do not hold (with
// no scene nothing more is reported), so those the catalogue lists are left
// out of the comparison.
#include "EffectCatalogue.h"

#include "EffectHarness.h"

#include "script/EffectDefinitionParser.h"
#include "script/ParameterGroup.h"

#include "../support/CaptureLog.h"

#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

const std::string definitions = FIXTURES_DIR "/../../resources/definitions/";

using Lookups = std::set<std::string>;

// Reports of things other than resources: a method call the script lacks, a
// track without keys.
const std::set<std::string> notResources = {"method call", "track"};
const std::set<std::string> insideAScene = {"node", "camera"};

// "kind 'name'" of each resource report the log holds, but for names a
// parameter gave.
Lookups reportedLookups(const std::string& log, const std::set<std::string>& parameterNames) {
    static const std::regex report(R"(^probe \(\w+\): (.+) '([^']*)' not found, .*$)");
    Lookups found;
    std::istringstream lines(log);
    std::smatch match;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_match(line, match, report) && !parameterNames.count(match[2]) &&
            !notResources.count(match[1]))
            found.insert(match[1].str() + " '" + match[2].str() + "'");
    }
    return found;
}

}  // namespace

class EffectCatalogueLookups : public EffectHarness {};

TEST_F(EffectCatalogueLookups, EachClassReportsTheFixedNamesTheCatalogueLists) {
    for (const EffectCatalogue::Entry& entry : EffectCatalogue::entries()) {
        SCOPED_TRACE(entry.name);
        EffectDefinitionParser parser(definitions + entry.name + ".def");
        const std::unique_ptr<EffectDefinition> definition = parser.parse();
        ASSERT_TRUE(definition) << parser.getMessage();
        Settings settings;
        std::set<std::string> parameterNames;
        const std::unique_ptr<ParameterGroup> defaults = definition->getDefaults();
        for (const auto& [key, value] : defaults->getEntries()) {
            if (value == "NULL") continue;
            settings[key] = value;
            parameterNames.insert(value);
        }
        CaptureLog log;
        initEffect(entry.make(), "probe", entry.name, settings);
        Lookups listed;
        for (const EffectCatalogue::Lookup& lookup : entry.lookups) {
            if (!insideAScene.count(lookup.kind)) listed.insert(lookup.kind + " '" + lookup.name + "'");
        }
        EXPECT_EQ(reportedLookups(log.text(), parameterNames), listed);
    }
}
