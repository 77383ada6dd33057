/*
 * Checks how shader source is put together before it is compiled: include lines are replaced by
 * the lines of the named file, and a definition list becomes #define lines. Stub sources map paths
 * to texts and note each request, so the tests can tell which files were read and in what order.
 * Failures are told apart by the builder's message.
 */
#include "resources/ShaderBuilder.h"

#include "resources/FileBuffer.h"
#include "resources/Shader.h"

#include "../support/CaptureLog.h"
#include "../support/StubSources.h"

#include <gtest/gtest.h>

namespace {

// Splits through FileBuffer, so blank last lines and line ends follow its rules and not those of
// the test.
std::vector<std::string> linesOf(const std::string& text) {
    FileBuffer buffer("text");
    buffer.appendString(text);
    return buffer.getLines();
}

// sources is declared before builder because builder is constructed with a loader taken from it.
class ShaderPreprocess : public ::testing::Test {
protected:
    void SetUp() override {
        sources.files["shaders/a"] = "A1\nA2";
        // Ends with a line break, so it yields an empty last line, which shows up as an extra
        // newline in the expected outputs.
        sources.files["shaders/inc.glsl"] = "I1\r\nI2\r\n";
        sources.files["shaders/outer.glsl"] = "O1\n#include inc.glsl\nO2";
        sources.files["shaders/self.glsl"] = "#include self.glsl";
        sources.files["shaders/ping.glsl"] = "#include pong.glsl";
        sources.files["shaders/pong.glsl"] = "#include ping.glsl";
        sources.files["shaders/broken.glsl"] = "B\n#include nowhere.glsl";
    }

    // Starts at depth 0 under the name main.vert; both appear in the error messages.
    bool run(const std::string& text, std::string& output) {
        return builder.preprocess(output, linesOf(text), "shaders/", "main.vert", 0);
    }

    StubSources sources;
    ShaderBuilder builder{sources.loader()};
};

}  // namespace

TEST_F(ShaderPreprocess, ExpandsIncludeLinesByTheirRules) {
    struct Case {
        const char* what;
        const char* input;
        const char* output;
    };
    // The shortest include is "#include a" with ten characters, the directive, one blank and a
    // one-letter name. In the nested case O1 is followed by I1, I2 and the empty last line of
    // inc.glsl, and then by O2.
    const Case cases[] = {
        {"plain lines get a newline each", "x\ny", "x\ny\n"},
        {"ten characters include", "#include a", "A1\nA2\n"},
        {"nine characters or fewer are copied", "#define X\n#inc a", "#define X\n#inc a\n"},
        {"two blanks still include", "#include  a", "A1\nA2\n"},
        {"a tab makes an ordinary line", "#include\ta.glsl", "#include\ta.glsl\n"},
        {"leading blank is copied", " #include a", " #include a\n"},
        {"other directives are copied", "#define FOO 1\n#version 110", "#define FOO 1\n#version 110\n"},
        {"further tokens are ignored", "#include a trailing words", "A1\nA2\n"},
        {"included CR LF line ends are dropped", "#include inc.glsl", "I1\nI2\n\n"},
        {"includes nest", "#include outer.glsl", "O1\nI1\nI2\n\nO2\n"},
        {"expanded also inside comments", "/*\n#include a\n*/", "/*\nA1\nA2\n*/\n"},
    };
    for (const Case& c : cases) {
        // Text already in the output must survive, since preprocess appends.
        std::string output = "HEAD\n";
        EXPECT_TRUE(run(c.input, output)) << c.what;
        EXPECT_EQ(output, std::string("HEAD\n") + c.output) << c.what;
    }
}

TEST_F(ShaderPreprocess, ResolvesIncludesAgainstTheShaderDirectory) {
    std::string output;
    ASSERT_TRUE(run("#include outer.glsl", output));
    // The nested include is looked up in the same directory, and a file is requested when its line
    // is reached.
    EXPECT_EQ(sources.requested, (std::vector<std::string>{"shaders/outer.glsl", "shaders/inc.glsl"}));
}

TEST_F(ShaderPreprocess, AMissingIncludeNamesTheLineTheFileAndTheDepth) {
    struct Case {
        const char* input;
        const char* message;
    };
    // The message names the file that holds the failing line, without its directory, and the depth
    // of that file: main.vert is 0 and a file it includes is 1.
    const Case cases[] = {
        {"#include nowhere.glsl", "Failed to include '#include nowhere.glsl' in main.vert depth 0"},
        {"#include broken.glsl", "Failed to include '#include nowhere.glsl' in broken.glsl depth 1"},
    };
    for (const Case& c : cases) {
        std::string output;
        EXPECT_FALSE(run(c.input, output)) << c.input;
        EXPECT_EQ(builder.getMessage(), c.message);
    }
}

TEST_F(ShaderPreprocess, IncludeCyclesStopAtTheDepthLimit) {
    // The expected texts are worked out from the limit, so they hold when it changes. With a limit
    // of 4, pong.glsl would be the deepest file read, and its include of ping.glsl would be
    // refused at depth 4.
    const int limit = ShaderBuilder::maxIncludeDepth;
    const std::string depth = " depth " + std::to_string(limit);
    // ping.glsl is read at the odd depths, pong.glsl at the even ones.
    const std::string deepest = limit % 2 ? "ping.glsl" : "pong.glsl";
    const std::string other = limit % 2 ? "pong.glsl" : "ping.glsl";
    struct Case {
        const char* input;
        std::string message;
    };
    const Case cases[] = {
        {"#include self.glsl", "Include nested too deep '#include self.glsl' in self.glsl" + depth},
        {"#include ping.glsl", "Include nested too deep '#include " + other + "' in " + deepest + depth},
    };
    for (const Case& c : cases) {
        // The stub keeps requests across runs, so the list is emptied to count this case alone.
        sources.requested.clear();
        std::string output;
        EXPECT_FALSE(run(c.input, output)) << c.input;
        EXPECT_EQ(builder.getMessage(), c.message);
        // One file is read at each depth from 1 to the limit; the include beyond it is refused
        // without a request.
        EXPECT_EQ(sources.requested.size(), static_cast<size_t>(limit));
    }
}

TEST_F(ShaderPreprocess, VerboseModeLogsEveryInclude) {
    builder.setVerbose(true);
    std::string output;
    CaptureLog captured;
    ASSERT_TRUE(run("#include outer.glsl", output));
    // The leading number is the depth of the including file, not of the included one.
    EXPECT_EQ(captured.take(),
              "0 : Including outer.glsl from main.vert\n1 : Including inc.glsl from outer.glsl\n");
}

TEST(ShaderDefinitions, ListItemsAfterTheBaseNameBecomeDefineLines) {
    // Blanks around an item are trimmed and empty items dropped, but the blank inside BLUR 4 stays
    // and separates the macro from its value.
    const std::vector<std::string> list = ShaderBuilder::parseDefinitionList(" glow , USE_FOG,, BLUR 4 ,\t");
    EXPECT_EQ(list, (std::vector<std::string>{"glow", "USE_FOG", "BLUR 4"}));
    EXPECT_EQ(ShaderBuilder::definitionsBlock(list), "#define USE_FOG\n#define BLUR 4\n");
    // The first item is the base name and never becomes a define, so a list of one gives no text.
    EXPECT_EQ(ShaderBuilder::definitionsBlock({"glow"}), "");
}

TEST(ShaderBuild, MissingOrUnincludableVertexSourceFailsBeforeCompiling) {
    StubSources sources;
    sources.files["shaders/bad.vert"] = "#include gone.glsl";
    ShaderBuilder builder(sources.loader());
    struct Case {
        std::vector<std::string> list;
        const char* message;
    };
    // The first item names the file, and the definitions after it play no part in the lookup. An
    // empty list leaves an empty base name, hence '.vert'.
    const Case cases[] = {
        {{"glow", "FOG"}, "Vertex shader 'glow.vert' not found"},
        {{}, "Vertex shader '.vert' not found"},
        {{"bad"}, "Failed to include '#include gone.glsl' in bad.vert depth 0"},
    };
    for (const Case& c : cases) {
        Shader shader;
        EXPECT_FALSE(builder.buildShader(shader, "shaders/", c.list));
        EXPECT_EQ(builder.getMessage(), c.message);
        // A program id of 0 shows that the shader was given no program.
        EXPECT_EQ(shader.getProgramId(), 0u);
    }
}
