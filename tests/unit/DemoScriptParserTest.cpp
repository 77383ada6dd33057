/*
 * Runs DemoScriptParser on small scripts written to a scratch directory and compares the resulting
 * collections and error messages as exact text. The fixture supplies the .def files and a pool of
 * effect templates, and the script's paths block points the parser at those files. With defaults
 * on, blocks are completed from their definitions and effect settings are validated; with defaults
 * off, settings are stored as given. Templates must be registered and the parser's options set
 * before parse() runs, which is why the tests go through run() for most scripts.
 */
#include "script/DemoScriptParser.h"

#include "../support/CaptureLog.h"
#include "../support/ScratchDirectory.h"
#include "core/DataEffectPool.h"
#include "resources/ResourceAccess.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// "$D" stands for the definition directory of the test.
std::string expand(std::string text, const std::string& directory) {
    // The search resumes behind the inserted directory, so a "$D" that happened to be part of the
    // directory's own name would not be expanded again and the loop ends.
    for (size_t at = text.find("$D"); at != std::string::npos; at = text.find("$D", at + directory.size())) {
        text.replace(at, 2, directory);
    }
    return text;
}

// Covers each supported type and both kinds of value list: fixed options, and <string>, which lets
// free text through. The uneven blanks in "add, mul ,screen" are deliberate input: " mul " must
// still match the value mul, while the error message repeats the list as written here.
const char* const glowDefinition =
    "parameters {\n"
    "    strength [type=float] [default=1.0];\n"
    "    passes [type=int] [default=2];\n"
    "    additive [type=bool] [default=false];\n"
    "    mode [type=string] [values=add, mul ,screen] [default=add];\n"
    "    texture [type=string] [values=<string>] [default=none];\n"
    "}\n"
    "methods {\n"
    "    fade(float, float);\n"
    "}\n";

// Gives each test its own definition files and template pool. A .def file on disk has no effect on
// a run until a template of that name is registered, apart from the engine's own system, screen
// and sound definitions.
class DemoScriptParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        setResourceMode(Files);
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // empty directory.
        ASSERT_FALSE(directory().empty());
        write("system.def", "parameters { rowrate [type=int] [default=20]; stop [type=string] [default=5:0:0]; }");
        write("screen.def", "parameters { width [type=int] [default=640]; height [type=int] [default=480]; }");
        write("sound.def", "parameters { file [type=string]; }");
        write("GlowEffect.def", glowDefinition);
        write("FadeEffect.def", "parameters { alpha [type=float] [default=1.0]; }");
        // This definition and the four after it are not registered by resetTemplates. Tests that
        // need one register it themselves; BrokenEffect in particular would make every run with
        // defaults fail if it were always registered.
        write("OddTypeEffect.def", "parameters { size [type=double] [default=1.0]; }");
        write("UntypedEffect.def", "parameters { size [default=1.0]; }");
        write("WholeDefaultEffect.def", "parameters { alpha [type=float] [default=1]; beta [type=float]; }");
        write("MethodsOnlyEffect.def", "methods { go(); }");
        write("BrokenEffect.def", "effect { a [type=int]; }");
        resetTemplates();
    }

    // Replaces the whole pool, so templates that an earlier table case added are gone. Otherwise
    // one case with BrokenEffect would spoil the cases after it.
    void resetTemplates() {
        templates = std::make_unique<DataEffectPool>();
        registerTemplate("GlowEffect");
        registerTemplate("FadeEffect");
    }

    std::string directory() const { return scratch.directory(); }
    void write(const std::string& name, const std::string& text) { scratch.write(name, text); }
    void registerTemplate(const std::string& name) { templates->add(name, std::make_unique<Effect>()); }
    // Header plus the block that makes the parser load the definitions. It has to come before any
    // effect block, or the class is reported as having no defaults. The directory already ends in
    // a separator, as file names are appended to it directly.
    std::string paths() const { return "{VKNDS1}\npaths { definition = " + directory() + "; }\n"; }

    // Each call overwrites the same demoscript.txt and returns a parser that has finished parsing,
    // whether it succeeded or not. The options are set first because they steer parse() itself.
    // The parser gets a bare pointer to the pool; the fixture keeps ownership.
    std::unique_ptr<DemoScriptParser> run(const std::string& script, bool useDefaults = true, bool verbose = false) {
        auto parser = std::make_unique<DemoScriptParser>(scratch.write("demoscript.txt", script), templates.get());
        parser->setUseDefaults(useDefaults);
        parser->setVerbose(verbose);
        parser->parse();
        return parser;
    }

    // Returns "absent" for a null collection, so a missing collection differs from an existing but
    // empty one in the comparison.
    static std::string dump(const DemoScriptParser& parser, const std::string& collection) {
        const ParameterCollection* found = parser.getCollection(collection);
        return found ? found->toString() : "absent";
    }

    ScratchDirectory scratch;
    std::unique_ptr<DataEffectPool> templates;
};

TEST_F(DemoScriptParserTest, AScriptFillsSystemAndEffectCollections) {
    // One script gathers the tolerated oddities: comments, blank lines and a carriage return
    // before the header, empty statements (";;"), a last setting without its semicolon, blocks
    // without settings, and text after a second star in an effect heading. The two screen blocks
    // are there to be merged.
    const std::string script = "// Halvane\n\n   \n// header follows\r\n{VKNDS1}\n"
                               "paths {\n  definition = " + directory() + ";\n}\n" +
                               "screen { width = 800; }\n"
                               "screen {\n  width = 1024; // wider\n  fullscreen = false\n}\n"
                               "graphics { logo = logo.png; ; }\n"
                               "empty { }\n"
                               "sound { }\n"
                               "timeline { intro(0:0:0); }\n"
                               "glow * GlowEffect * ignored {\n"
                               "  texture = graphics[logo];\n"
                               "  mode = mul;;\n"
                               "  passes = -3\n"
                               "}\n"
                               "title*GlowEffect { texture = hello world; mode=screen; strength = 1..5; }\n"
                               "fade*FadeEffect { alpha = 0.5; }\n";
    auto parser = run(script);
    ASSERT_TRUE(parser->isOk()) << parser->getMessage();

    // The second screen block overrides width and the height comes from screen.def. fullscreen is
    // kept although screen.def does not declare it, so system blocks are not checked against their
    // definitions. The blocks empty and sound leave no group, and timeline is held apart as text.
    EXPECT_EQ(dump(*parser, "system_parameters"),
              "graphics {\n    logo = logo.png;\n}\n"
              "paths {\n    definition = " + directory() + ";\n}\n"
              "screen {\n    fullscreen = false;\n    height = 480;\n    width = 1024;\n}\n");
    // The class name is stored as a setting of its own next to the parameters. The reference
    // graphics[logo] turns into the key logo, not into the value logo.png. The float check lets
    // "1..5" pass, and it is stored unchanged.
    EXPECT_EQ(dump(*parser, "effect_parameters"),
              "fade {\n    alpha = 0.5;\n    class = FadeEffect;\n}\n"
              "glow {\n    additive = false;\n    class = GlowEffect;\n    mode = mul;\n    passes = -3;\n"
              "    strength = 1.0;\n    texture = logo;\n}\n"
              "title {\n    additive = false;\n    class = GlowEffect;\n    mode = screen;\n    passes = 2;\n"
              "    strength = 1..5;\n    texture = hello world;\n}\n");
    EXPECT_EQ(parser->getTimelineText(), "intro(0:0:0);");
}

// One faulty script with the full message it must produce. The last two members have defaults, so
// most rows give only the three texts.
struct BadScript {
    const char* title;
    // "$P" stands for the header and a "paths" block naming the definitions.
    const char* script;
    // "$D" in here is replaced by the definition directory before the comparison.
    const char* message;
    // A template registered for this row alone; the empty string means none.
    const char* extraTemplate = "";
    // False reaches the check for an unknown template. With defaults on, the same fault is caught
    // earlier, as missing defaults for the class.
    bool useDefaults = true;
};

// These macros paste string literals together, so their arguments must be literals too.
// EFFECT_ERROR takes the bare instance name, while SETTING_ERROR takes the whole heading, such as
// g*GlowEffect.
#define EFFECT_ERROR(instance) "Error while parsing demoscript!\nBlock : '" instance "' (Effect Definition)\n"
#define SETTING_ERROR(block, key) "Error while parsing demoscript!\nBlock : '" block "'\nError: Parameter '" key "' "
#define MISMATCH(block) "Error parsing demoscript!\nBlock have mismatching brackets\nBlock : '" block "'\n"
// Expected when a class has no loaded definition, be it unregistered, empty, or used before a
// paths block has named the directory.
#define NO_DEFAULTS(cls)                                                                              \
    "Error parsing demoscript!\nDefaults for block '" cls "' not found!\nPossible Cause :\n"           \
    "- There is no .def file for the block\n- Block name have a spelling error?\n"                    \
    "- paths { } is not the first block in the demoscript?\n"
// NOT_SINGLE and NO_VALUE complete a SETTING_ERROR, whose text stops after the parameter's name
// and a blank.
#define NOT_SINGLE "is not a single word.\nProbable cause: Semocolon forgotten or misplaced"
#define NO_VALUE(key) \
    "dont seem to have a value\nProbable cause: Semocolon misplaced or no assigned value ('" key " = ;')"

// Some rows need tracing. In "missing semicolon" the text "width = 1\nheight = 2" has two equals
// signs, so it splits into three tokens; the second is "1\nheight", and its line break appears as
// \r in the message. In "comment inside a value" the // removes "//host;" together with its
// semicolon, which joins "http:" to the next line in the same way. In "value without key" the 5 is
// the sole token and is therefore reported as the key. "first failure in key order" names additive
// although strength is written first, because checking follows the sorted keys.
const BadScript badScripts[] = {
    {"blanks in the header", "{ VKNDS1 }\nscreen { width = 1; }",
     "Error while parsing demoscript!\nInvalid Script Header\nHeader : '{ VKNDS1 }'\n"},
    {"no header", "screen { width = 1; }",
     "Error while parsing demoscript!\nInvalid Script Header\nHeader : 'screen { width = 1; '\n"},
    {"empty file", "// nothing\n", "Error while parsing demoscript!\nInvalid Script Header\nHeader : ''\n"},
    {"lower-case header", "{vknds1}", "Error while parsing demoscript!\nInvalid Script Header\nHeader : '{vknds1}'\n"},
    {"missing opening brace", "$P screen width = 1; }", MISMATCH("screen width = 1;")},
    {"missing closing brace", "$P screen { width = 1;", MISMATCH("screen")},
    {"brace inside a value", "$P screen { width = {1}; }", MISMATCH("screen")},
    {"stray closing brace", "$P }", MISMATCH("}")},
    {"lone name at the end", "$P screen", MISMATCH("screen")},
    {"unregistered class", "$P nope*NoSuchEffect { a = 1; }", NO_DEFAULTS("NoSuchEffect")},
    {"effect before paths", "{VKNDS1}\nglow*GlowEffect { strength = 1.0; }", NO_DEFAULTS("GlowEffect")},
    {"empty paths block", "{VKNDS1}\npaths { }\nglow*GlowEffect { strength = 1.0; }", NO_DEFAULTS("GlowEffect")},
    {"empty class name", "$P x* { a = 1; }", NO_DEFAULTS("")},
    {"two words as key", "$P screen { a b = 1; }", SETTING_ERROR("screen", "a b") NOT_SINGLE},
    {"value without key", "$P screen { = 5; }", SETTING_ERROR("screen", "5") NO_VALUE("5")},
    {"lone equals sign", "$P screen { = ; }", SETTING_ERROR("screen", "") NOT_SINGLE},
    {"missing semicolon", "$P screen { width = 1\nheight = 2 }",
     SETTING_ERROR("screen", "width") "have too many tokens.\nValue : '1\rheight'\n"
                                      "Probable cause: Semocolon forgotten or misplaced"},
    {"comment inside a value", "$P screen { url = http://host;\nwidth = 1; }",
     SETTING_ERROR("screen", "url") "have too many tokens.\nValue : 'http:\rwidth'\n"
                                    "Probable cause: Semocolon forgotten or misplaced"},
    {"too many tokens", "$P screen { a = 1 = 2; }",
     SETTING_ERROR("screen", "a") "have too many tokens.\nValue : '1'\n"
                                  "Probable cause: Semocolon forgotten or misplaced"},
    {"key without value", "$P screen { a; }", SETTING_ERROR("screen", "a") NO_VALUE("a")},
    {"empty value", "$P screen { a = ; }", SETTING_ERROR("screen", "a") NO_VALUE("a")},
    {"effect setting error names the block", "$P g*GlowEffect { a b; }",
     SETTING_ERROR("g*GlowEffect", "a b") NOT_SINGLE},
    {"definition without template", "$P x*screen { width = 1; }",
     EFFECT_ERROR("x") "Error : Effect template 'screen' do not exist!\n"
                       "Probable cause : Spelling error or your effect template is not added to the Demosys.\n"},
    {"unknown class without defaults", "{VKNDS1}\nx * Unknown { a = 1; }",
     EFFECT_ERROR("x") "Error : Effect template 'Unknown' do not exist!\n"
                       "Probable cause : Spelling error or your effect template is not added to the Demosys.\n",
     "", false},
    {"redefinition", "$P glow*GlowEffect { strength = 1.0; }\nglow*FadeEffect { alpha = 0.5; }",
     EFFECT_ERROR("glow") "Error : Redefinition of scriptobject 'glow'\n"
                          "Probable cause : You have two or more effects with identical names\n"
                          "Effect names must be unique!\n"},
    {"undeclared parameter", "$P g*GlowEffect { speed = 1.0; }",
     EFFECT_ERROR("g") "Parameter :  'speed'\nError :  Not defined as a valid parameter for GlowEffect\n"},
    {"float without point", "$P g*GlowEffect { strength = 1; }",
     EFFECT_ERROR("g") "Parameter :  'strength'\nValue :  '1'\n"
                       "Error :  value is not a float as defined in GlowEffect.def\n"},
    {"int with point", "$P g*GlowEffect { passes = 2.0; }",
     EFFECT_ERROR("g") "Parameter :  'passes'\nValue :  '2.0'\n"
                       "Error :  value is not an int as defined in GlowEffect.def\n"},
    {"bool spelled yes", "$P g*GlowEffect { additive = yes; }",
     EFFECT_ERROR("g") "Parameter :  'additive'\nValue :  'yes'\n"
                       "Error :  value is not a bool as defined in GlowEffect.def\n"},
    {"first failure in key order", "$P g*GlowEffect { strength = x; additive = y; }",
     EFFECT_ERROR("g") "Parameter :  'additive'\nValue :  'y'\n"
                       "Error :  value is not a bool as defined in GlowEffect.def\n"},
    {"unknown option", "$P g*GlowEffect { mode = blend; }",
     EFFECT_ERROR("g") "Parameter :  'mode'\nValue :  'blend'\nError :  value is not a valid option\n"
                       "Defined options are : add, mul ,screen\n"},
    {"reference to a missing block", "$P g*GlowEffect { texture = graphics[logo]; }",
     EFFECT_ERROR("g") "Parameter :  'texture'\nValue :  'graphics[logo]'\nError : Reverse lookup failed\n"},
    {"reference to a missing key", "$P graphics { title = t.png; }\ng*GlowEffect { texture = graphics[logo]; }",
     EFFECT_ERROR("g") "Parameter :  'texture'\nValue :  'graphics[logo]'\nError : Reverse lookup failed\n"},
    {"reference to a later block", "$P g*GlowEffect { texture = graphics[logo]; }\ngraphics { logo = l.png; }",
     EFFECT_ERROR("g") "Parameter :  'texture'\nValue :  'graphics[logo]'\nError : Reverse lookup failed\n"},
    {"brackets reversed", "$P graphics { x = l.png; }\ng*GlowEffect { texture = ]x[; }",
     EFFECT_ERROR("g") "Parameter :  'texture'\nValue :  ']x['\nError : Reverse lookup failed\n"},
    {"empty reference key", "$P graphics { x = l.png; }\ng*GlowEffect { texture = graphics[]; }",
     EFFECT_ERROR("g") "Parameter :  'texture'\nValue :  'graphics[]'\nError : Reverse lookup failed\n"},
    {"unsupported type", "$P o*OddTypeEffect { size = 2.0; }",
     EFFECT_ERROR("o") "Parameter :  'size'\nValue :  '2.0'\n"
                       "Param type : double\nError : Parameter type is not supported!",
     "OddTypeEffect"},
    {"missing type", "$P u*UntypedEffect { size = 2.0; }",
     EFFECT_ERROR("u") "Parameter :  'size'\nValue :  '2.0'\n"
                       "Param type : NULL\nError : Parameter type is not supported!",
     "UntypedEffect"},
    {"defaults are validated", "$P w*WholeDefaultEffect { beta = 0.5; }",
     EFFECT_ERROR("w") "Parameter :  'alpha'\nValue :  '1'\nError :  value is not a float as defined in "
                       "WholeDefaultEffect.def\n",
     "WholeDefaultEffect"},
    {"definition with methods only", "$P m*MethodsOnlyEffect { go = 1; }",
     EFFECT_ERROR("m") "Parameter :  'go'\nError :  Not defined as a valid parameter for MethodsOnlyEffect\n",
     "MethodsOnlyEffect"},
    {"call of an undeclared method", "$P g*GlowEffect { call = fades(1.0, 2.0); }",
     EFFECT_ERROR("g") "Parameter :  'call'\nValue :  'fades(1.0, 2.0)'\n"
                       "Error :  method 'fades' is not declared in GlowEffect.def\n"},
    {"call with too few arguments", "$P g*GlowEffect { call = fade(1.0); }",
     EFFECT_ERROR("g") "Parameter :  'call'\nValue :  'fade(1.0)'\n"
                       "Error :  method 'fade' takes 2 arguments as declared in GlowEffect.def, not 1\n"},
    {"call with an argument of the wrong type", "$P g*GlowEffect { call = fade(1.0, x); }",
     EFFECT_ERROR("g") "Parameter :  'call'\nValue :  'fade(1.0, x)'\n"
                       "Error :  argument 2 of 'fade' is not a float as declared in GlowEffect.def\n"},
    {"call without parentheses", "$P g*GlowEffect { call = fade 1.0, 2.0; }",
     EFFECT_ERROR("g") "Parameter :  'call'\nValue :  'fade 1.0, 2.0'\n"
                       "Error :  malformed method call: the arguments must stand in parentheses\n"
                       "Valid syntax : call = method(argument, argument, ...);\n"},
    {"call of a class without methods", "$P f*FadeEffect { call = fade(1.0, 2.0); }",
     EFFECT_ERROR("f") "Parameter :  'call'\nValue :  'fade(1.0, 2.0)'\n"
                       "Error :  method 'fade' is not declared in FadeEffect.def\n"},
    {"template without definition file", "$P screen { width = 1; }",
     "EffectDefinitionParser : '$DNoFileEffect.def' not found!", "NoFileEffect"},
    {"invalid definition file", "$P screen { width = 1; }",
     "EffectDefinitionParser : Invalid block name!\nFile : $DBrokenEffect.def'\nblock name 'effect' is not valid\n"
     "Valid blocks : parameters, methods\n",
     "BrokenEffect"},
};

TEST_F(DemoScriptParserTest, EveryFaultGivesItsExactMessage) {
    for (const BadScript& bad : badScripts) {
        // A fresh pool for each row keeps the rows independent of their order in the table.
        resetTemplates();
        if (*bad.extraTemplate) registerTemplate(bad.extraTemplate);
        std::string script = bad.script;
        // Only a leading "$P" is replaced. Rows without it test the header itself or need a script
        // with no usable paths block.
        if (script.rfind("$P", 0) == 0) script.replace(0, 2, paths());
        // Swallows the parser's log output for this row.
        CaptureLog quiet;
        auto parser = run(script, bad.useDefaults);
        // These are EXPECT checks, so one wrong message does not hide the rows after it; the title
        // tells which row failed.
        EXPECT_FALSE(parser->isOk()) << bad.title;
        EXPECT_EQ(parser->getMessage(), expand(bad.message, directory())) << bad.title;
    }
}

TEST_F(DemoScriptParserTest, AMissingScriptFailsAndParseDoesNothing) {
    const std::string path = directory() + "missing.txt";
    DemoScriptParser parser(path, templates.get());
    // The missing file is already reported by the constructor. parse() must then leave the message
    // as it is and create no collections.
    EXPECT_FALSE(parser.isOk());
    EXPECT_EQ(parser.getMessage(), "DemoScriptParser : '" + path + "' not found!");
    parser.parse();
    EXPECT_EQ(parser.getCollection("system_parameters"), nullptr);
    EXPECT_EQ(parser.getMessage(), "DemoScriptParser : '" + path + "' not found!");
}

TEST_F(DemoScriptParserTest, WithoutDefaultsBlocksHoldOnlyTheirSettings) {
    // The same script serves both runs: GlowEffect declares no parameter "anything", so it passes
    // only while validation is off.
    const std::string script = paths() + "screen { width = 1; }\ng*GlowEffect { anything = goes; }";
    CaptureLog captured;
    auto plain = run(script, false);
    // take() also empties the capture, so the next check sees only the second run's output. The
    // empty text here shows that no definitions were read.
    EXPECT_EQ(captured.take(), "");
    ASSERT_TRUE(plain->isOk()) << plain->getMessage();
    EXPECT_EQ(dump(*plain, "system_parameters"),
              "paths {\n    definition = " + directory() + ";\n}\nscreen {\n    width = 1;\n}\n");
    EXPECT_EQ(dump(*plain, "effect_parameters"), "g {\n    anything = goes;\n    class = GlowEffect;\n}\n");

    auto defaulted = run(script);
    EXPECT_EQ(captured.take(), "[Parsing .def files]\n");
    EXPECT_FALSE(defaulted->isOk());
}

TEST_F(DemoScriptParserTest, BlocksOfOneClassGetTheirOwnGroups) {
    auto parser = run(paths() + "a*FadeEffect { alpha = 0.5; }\nb*FadeEffect { }\nc*FadeEffect { alpha = 0.25; }");
    ASSERT_TRUE(parser->isOk()) << parser->getMessage();
    const ParameterCollection* effects = parser->getCollection("effect_parameters");
    ASSERT_TRUE(effects);
    // b stays absent even though FadeEffect has a default for alpha: defaults are added only to a
    // block with at least one setting.
    ASSERT_EQ(effects->count(), 2);  // the empty block b creates nothing
    ParameterGroup* a = effects->get("a");
    ParameterGroup* c = effects->get("c");
    ASSERT_TRUE(a && c);
    EXPECT_EQ(a->getName(), "a");
    // Changing a must leave c alone, which would fail if groups of one class shared their storage.
    // The group pointers belong to the parser's collection, so the parser has to stay alive here.
    a->set("alpha", "0.75");
    EXPECT_EQ(c->get("alpha"), "0.25");
}

// A value as written in the script and the text expected in the collection.
struct TextCase {
    const char* value;
    const char* stored;
};

// A reference needs an opening and a closing bracket; with just one of them the value is plain
// text. The key ends at the first closing bracket and the rest is dropped, so both
// "graphics[logo]tail" and "graphics[logo][x]" give logo.
const TextCase textCases[] = {
    {"graphics[logo]", "logo"},     {"graphics[logo]tail", "logo"}, {"plain words", "plain words"},
    {"graphics[", "graphics["},     {"a]b", "a]b"},                 {"graphics[logo][x]", "logo"},
    {"[", "["},
};

TEST_F(DemoScriptParserTest, FreeTextPassesAndReferencesBecomeTheirKey) {
    for (const TextCase& c : textCases) {
        // The graphics block stands before the effect because a reference is looked up among the
        // blocks parsed so far; the table of faults has the reverse order as an error.
        auto parser = run(paths() + "graphics { logo = logo.png; }\ng*GlowEffect { texture = " + c.value + "; }");
        ASSERT_TRUE(parser->isOk()) << c.value << ": " << parser->getMessage();
        EXPECT_EQ(parser->getCollection("effect_parameters")->get("g")->get("texture"), c.stored) << c.value;
    }
}

TEST_F(DemoScriptParserTest, ADeclaredMethodCallIsKeptAsWritten) {
    // Blanks around the whole call are trimmed, while those inside it are kept, so the stored text
    // is not normalised.
    const TextCase calls[] = {{"fade(1.0, -2.5)", "fade(1.0, -2.5)"}, {" fade ( 1.0 ,2.0 ) ", "fade ( 1.0 ,2.0 )"}};
    for (const TextCase& c : calls) {
        auto parser = run(paths() + "g*GlowEffect { call = " + c.value + "; }");
        ASSERT_TRUE(parser->isOk()) << c.value << ": " << parser->getMessage();
        EXPECT_EQ(parser->getCollection("effect_parameters")->get("g")->get("call"), c.stored) << c.value;
    }
    // Registered after the loop, so that only this last run loads the definition. It checks that a
    // method declared without parameters accepts an empty argument list.
    registerTemplate("MethodsOnlyEffect");
    EXPECT_TRUE(run(paths() + "m*MethodsOnlyEffect { call = go(); }")->isOk());
}

TEST_F(DemoScriptParserTest, TakingACollectionHandsOverOwnership) {
    auto parser = run(paths() + "screen { width = 1; }");
    ASSERT_TRUE(parser->isOk()) << parser->getMessage();
    // The caller now owns the collection and the parser holds null in its place, so a second take
    // gives null too. The groups stay readable through the new owner.
    std::unique_ptr<ParameterCollection> system = parser->takeCollection("system_parameters");
    ASSERT_TRUE(system);
    EXPECT_EQ(system->get("screen")->get("width"), "1");
    EXPECT_EQ(parser->getCollection("system_parameters"), nullptr);
    EXPECT_EQ(parser->takeCollection("system_parameters"), nullptr);
    // This collection exists although the script has no effect block, so a successful parse yields
    // both collections. The timeline is not one of them and is reached through getTimelineText().
    EXPECT_NE(parser->getCollection("effect_parameters"), nullptr);
    EXPECT_EQ(parser->takeCollection("timeline"), nullptr);
}

TEST_F(DemoScriptParserTest, GroupsStoredBeforeAFailureStay) {
    // The last block fails because file has no value. What was stored before it is not rolled
    // back, so after a failure the collections are partly filled and isOk() must be checked before
    // they are used.
    auto parser = run(paths() + "screen { width = 1; }\nf*FadeEffect { alpha = 0.5; }\nsound { file; }");
    EXPECT_FALSE(parser->isOk());
    EXPECT_TRUE(parser->getCollection("system_parameters")->has("screen"));
    EXPECT_TRUE(parser->getCollection("effect_parameters")->has("f"));
    EXPECT_FALSE(parser->getCollection("system_parameters")->has("sound"));
}

TEST_F(DemoScriptParserTest, VerboseOutputNamesDefinitionsAndDefaultedBlocks) {
    CaptureLog captured;
    // misc has no .def file. For a system block that is no error: it gets no defaults and prints
    // no "block name" part.
    auto parser = run(paths() + "screen { width = 1; }\nmisc { a = 1; }", true, true);
    const std::string output = captured.take();
    ASSERT_TRUE(parser->isOk()) << parser->getMessage();
    const std::string d = directory();
    // The order is part of the check: templates by name, though Glow is registered before Fade,
    // then the engine's three definitions. The closing dump shows the defaults of screen.def,
    // hence width 640 and not the script's 1.
    EXPECT_EQ(output, "[Parsing .def files]\npath = " + d + "\n-> FadeEffect\n-> GlowEffect\n" +
                          "Loading definition : '" + d + "FadeEffect.def\n" +
                          "Loading definition : '" + d + "GlowEffect.def\n" +
                          "Loading definition : '" + d + "system.def\n" +
                          "Loading definition : '" + d + "screen.def\n" +
                          "Loading definition : '" + d + "sound.def\n" +
                          "block name : screen\nparameters {\n    height = 480;\n    width = 640;\n}\n");
}

TEST_F(DemoScriptParserTest, AnUnsupportedTypeIsAlsoReportedOnStandardError) {
    registerTemplate("OddTypeEffect");
    // The capture keeps both streams apart: the error stream must hold exactly the parser's
    // message and a line break, and the normal output must not repeat it.
    CaptureLog captured;
    auto parser = run(paths() + "o*OddTypeEffect { size = 2.0; }");
    EXPECT_FALSE(parser->isOk());
    EXPECT_EQ(captured.errorText(), parser->getMessage() + "\n");
    EXPECT_EQ(captured.text().find("Error : Parameter type is not supported!"), std::string::npos);
}

TEST_F(DemoScriptParserTest, WithoutTemplatesOnlyEngineDefinitionsAreNeeded) {
    // A null pool is accepted with defaults on. The engine's own definitions are still loaded,
    // which shows in stop: it comes from system.def, while rowrate is the script's 25 instead of
    // 20.
    DemoScriptParser parser(scratch.write("demoscript.txt", paths() + "screen { }\nsystem { rowrate = 25; }"),
                            nullptr);
    parser.setUseDefaults(true);
    parser.parse();
    ASSERT_TRUE(parser.isOk()) << parser.getMessage();
    EXPECT_EQ(parser.getCollection("system_parameters")->get("system")->toString(),
              "system {\n    rowrate = 25;\n    stop = 5:0:0;\n}\n");
}

}  // namespace
