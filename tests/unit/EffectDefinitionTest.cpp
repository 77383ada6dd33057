/*
 * Checks how the text of a definition file becomes an EffectDefinition, and how ScriptDefaults
 * keeps definitions by name and hands out their default values. The parser tests write a text to a
 * scratch directory, parse it, and compare groups or whole dumps, so the exact layout of toString
 * matters too. Bad files are tested by their message as well as by the null result. The
 * ScriptDefaults tests need no files, as they build their definitions in code.
 */
#include "script/EffectDefinitionParser.h"
#include "script/ScriptDefaults.h"

#include "../support/ScratchDirectory.h"
#include "resources/ResourceAccess.h"

#include <gtest/gtest.h>

namespace {

// Gives each test its own scratch directory and reads resources as plain files.
class EffectDefinitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The mode is global state that outlives a test, so it is set here and not assumed.
        setResourceMode(Files);
        // A fatal failure in SetUp keeps the test body from running, so no test builds paths from
        // an empty directory name.
        ASSERT_FALSE(scratch.directory().empty());
    }

    // Each call writes the same Test.def, so a second text replaces the first. Failure is reported
    // with EXPECT because ASSERT can't be used in a function that returns a value. The result may
    // then be null, which is why callers assert it.
    std::unique_ptr<EffectDefinition> parseText(const std::string& text) {
        EffectDefinitionParser parser(scratch.write("Test.def", text));
        std::unique_ptr<EffectDefinition> definition = parser.parse();
        EXPECT_TRUE(parser.isOk()) << parser.getMessage();
        return definition;
    }

    ScratchDirectory scratch;
};

TEST_F(EffectDefinitionTest, ParameterAttributesAreReadFromBracketSlots) {
    auto definition = parseText("parameters {\n  speed [type=float] [default=1.0];\n  size [type = float];\n"
                                "  mode [type=string][values=a, b][default=a][ignored=yes];\n}\n");
    ASSERT_TRUE(definition);

    const ParameterGroup* speed = definition->getParameter("speed");
    ASSERT_TRUE(speed);
    EXPECT_EQ(speed->getName(), "speed");
    // Entries are dumped in key order, so default comes before type although it was written
    // second. The entry with an empty key belongs to the expected result; a parameter with a
    // single attribute has it too.
    EXPECT_EQ(speed->toString(), "speed {\n     = ;\n    default = 1.0;\n    type = float;\n}\n");

    // Keys and values are taken verbatim around '='.
    const ParameterGroup* size = definition->getParameter("size");
    // The spaces around '=' become part of the key and the value, so "type" is absent while "type
    // " holds " float".
    ASSERT_TRUE(size);
    EXPECT_FALSE(size->has("type"));
    EXPECT_EQ(size->get("type "), " float");

    const ParameterGroup* mode = definition->getParameter("mode");
    ASSERT_TRUE(mode);
    // A comma does not split a value, so a list of choices arrives as one string. The fourth
    // attribute of this parameter is not kept.
    EXPECT_EQ(mode->get("values"), "a, b");
    EXPECT_EQ(mode->get("default"), "a");
    EXPECT_FALSE(mode->has("ignored"));
}

// Holds a declaration with the key and value it must give. In "[=5]" nothing stands before '=', so
// 5 becomes the key with an empty value. In "[type=a=b]" the part after the second '=' is dropped.
// Spaces at the outer ends of a slot are trimmed, unlike those around '='.
struct SlotCase {
    const char* declaration;
    const char* key;
    const char* value;
};

// One attribute slot written in odd ways.
const SlotCase slotCases[] = {
    {"p [default]", "default", ""},
    {"p [default=]", "default", ""},
    {"p [=5]", "5", ""},
    {"p [type=a=b]", "type", "a"},
    {"p [ type=int ]", "type", "int"},
};

TEST_F(EffectDefinitionTest, OddAttributeSlotsStayInRange) {
    for (const SlotCase& c : slotCases) {
        auto definition = parseText(std::string("parameters { ") + c.declaration + "; }");
        ASSERT_TRUE(definition) << c.declaration;
        const ParameterGroup* p = definition->getParameter("p");
        ASSERT_TRUE(p) << c.declaration;
        // Presence is checked apart from the value, so a key with an empty value has to exist as
        // an entry.
        EXPECT_TRUE(p->has(c.key)) << c.declaration;
        EXPECT_EQ(p->get(c.key), c.value) << c.declaration;
    }
}

TEST_F(EffectDefinitionTest, DefaultsCarryEveryParameterWithNullForMissingDefaults) {
    auto definition = parseText("parameters { b [type=int] [default=3]; a [type=string]; }");
    ASSERT_TRUE(definition);
    auto defaults = definition->getDefaults();
    // The parameter without a default still appears, with the text NULL, so a script can see that
    // it exists. The order is by name, not as written.
    EXPECT_EQ(defaults->toString(), "parameters {\n    a = NULL;\n    b = 3;\n}\n");

    // Every call hands out a new, independent group.
    defaults->set("b", "4");
    EXPECT_EQ(definition->getDefaults()->get("b"), "3");
}

TEST_F(EffectDefinitionTest, MethodArgumentsAreNumberedFromZeroWithTwoDigits) {
    auto definition = parseText("methods {\n fade(float, float);\n reset();\n"
                                " many(a0,a1,a2,a3,a4,a5,a6,a7,a8,a9,a10, a11 );\n}");
    ASSERT_TRUE(definition);
    ASSERT_TRUE(definition->hasMethod("fade"));
    EXPECT_EQ(definition->getMethod("fade")->toString(), "fade {\n    00 = float;\n    01 = float;\n}\n");
    ASSERT_TRUE(definition->hasMethod("reset"));
    EXPECT_EQ(definition->getMethod("reset")->count(), 0);
    const ParameterGroup* many = definition->getMethod("many");
    ASSERT_TRUE(many);
    EXPECT_EQ(many->count(), 12);
    EXPECT_EQ(many->get("09"), "a9");
    EXPECT_EQ(many->get("10"), "a10");
    EXPECT_EQ(many->get("11"), "a11");
}

TEST_F(EffectDefinitionTest, OnlyMethodsGivesAnEmptyDefaultsGroup) {
    auto definition = parseText("methods { fade(float); }");
    ASSERT_TRUE(definition);
    EXPECT_FALSE(definition->hasParameter("fade"));
    EXPECT_EQ(definition->getParameter("fade"), nullptr);
    // Without a parameters block the defaults are an empty group, not null, and it still carries
    // the name "parameters".
    EXPECT_EQ(definition->getDefaults()->toString(), "ParameterGroup{ EMPTY }\n");
    EXPECT_EQ(definition->getDefaults()->getName(), "parameters");
}

// The second block is not merged into the first, so a is gone and only b remains.
TEST_F(EffectDefinitionTest, ARepeatedBlockReplacesTheEarlierOne) {
    auto definition = parseText("parameters { a [type=int]; } parameters { b [type=int]; }");
    ASSERT_TRUE(definition);
    EXPECT_FALSE(definition->hasParameter("a"));
    EXPECT_TRUE(definition->hasParameter("b"));
}

TEST_F(EffectDefinitionTest, DumpNamesMissingListsAndListsPresentOnes) {
    // A definition that was never filled dumps a line for each missing list. With both lists
    // present, as below, the parameters come before the methods.
    EXPECT_EQ(EffectDefinition().toString(), "EffectDefinition {\neffect = \nNo Parameters\nNo methods\n}\n");
    auto definition = parseText("parameters { speed [type=float]; } methods { go(int); }");
    ASSERT_TRUE(definition);
    EXPECT_EQ(definition->toString(),
              "EffectDefinition {\neffect = \nspeed {\n     = ;\n    type = float;\n}\n"
              "go {\n    00 = int;\n}\n}\n");
}

// Pairs a text with the block name that the message must quote. Names are case-sensitive, so
// "Methods" is refused.
struct BadDefinition {
    const char* text;
    const char* blockName;
};

const BadDefinition badDefinitions[] = {
    {"effect { a [type=int]; }", "effect"},
    {"parameters { a [type=int]; } Methods { b(); }", "Methods"},
    // Blocks pair by position: an empty block makes the next block's name its
    // body and the next body a block name.
    {"parameters { } methods { go(int); }", "go(int);"},
};

TEST_F(EffectDefinitionTest, AnInvalidBlockNameFailsTheFile) {
    for (const BadDefinition& c : badDefinitions) {
        const std::string path = scratch.write("Bad.def", c.text);
        EffectDefinitionParser parser(path);
        // One bad name fails the whole file: the second text has a valid parameters block first,
        // but the result is still null.
        EXPECT_EQ(parser.parse(), nullptr) << c.text;
        EXPECT_FALSE(parser.isOk());
        EXPECT_EQ(parser.getMessage(), "EffectDefinitionParser : Invalid block name!\nFile : " + path +
                                           "'\nblock name '" + c.blockName +
                                           "' is not valid\nValid blocks : parameters, methods\n");
    }
}

TEST_F(EffectDefinitionTest, AMissingFileFails) {
    const std::string path = scratch.directory() + "Missing.def";
    EffectDefinitionParser parser(path);
    // Creating the parser doesn't report the missing file; the state turns bad only when parse is
    // called.
    EXPECT_TRUE(parser.isOk());
    EXPECT_EQ(parser.parse(), nullptr);
    EXPECT_FALSE(parser.isOk());
    EXPECT_EQ(parser.getMessage(), "EffectDefinitionParser : '" + path + "' not found!");
}

// A file that exists but is empty is valid, unlike a missing one: the result is a definition
// without lists, not null.
TEST_F(EffectDefinitionTest, AnEmptyFileDefinesNothing) {
    auto definition = parseText("");
    ASSERT_TRUE(definition);
    EXPECT_EQ(definition->toString(), "EffectDefinition {\neffect = \nNo Parameters\nNo methods\n}\n");
}

TEST(ScriptDefaults, HandsOutCopiesOfDefaultsByName) {
    ScriptDefaults defaults;
    EXPECT_EQ(defaults.getDefaults("screen"), nullptr);
    EXPECT_EQ(defaults.getDefinition("screen"), nullptr);
    EXPECT_FALSE(defaults.has("screen"));

    // Built by hand in the form the parser gives: one group for each parameter, with its default
    // under the key "default". getDefaults turns this into width = 640.
    auto definition = std::make_unique<EffectDefinition>();
    auto parameters = std::make_unique<ParameterCollection>();
    auto width = std::make_unique<ParameterGroup>();
    width->set("default", "640");
    parameters->add("width", std::move(width));
    definition->setParameterDefinitions(std::move(parameters));
    defaults.add("screen", std::move(definition));

    ASSERT_TRUE(defaults.has("screen"));
    auto first = defaults.getDefaults("screen");
    ASSERT_TRUE(first);
    // The change goes into the caller's own copy, so the next call must still give 640.
    first->set("width", "1280");
    EXPECT_EQ(defaults.getDefaults("screen")->get("width"), "640");

    // Adding under a name already in use replaces the definition. The new one has no parameters,
    // so its defaults are an empty group and the old width is gone.
    defaults.add("screen", std::make_unique<EffectDefinition>());
    EXPECT_EQ(defaults.getDefaults("screen")->count(), 0);
}

TEST(ScriptDefaults, DumpListsDefinitionsInNameOrder) {
    ScriptDefaults defaults;
    EXPECT_EQ(defaults.toString(), "ScriptDefaults {\n}\n");
    // Added in reverse order, so the dump shows that names are sorted and not kept as inserted.
    defaults.add("sound", std::make_unique<EffectDefinition>());
    defaults.add("screen", std::make_unique<EffectDefinition>());
    const std::string empty = "EffectDefinition {\neffect = \nNo Parameters\nNo methods\n}\n";
    EXPECT_EQ(defaults.toString(),
              "ScriptDefaults {\nDefinition : screen\n" + empty + "\nDefinition : sound\n" + empty + "\n}\n");
}

}  // namespace
