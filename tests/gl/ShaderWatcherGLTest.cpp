// The development mode's shader hot reload: a changed source or include
// rebuilds its program; a failed rebuild keeps the program that worked and
// says so once.
#include "dev/ShaderWatcher.h"

#include "core/GLError.h"
#include "resources/DataShaderPool.h"
#include "resources/FileBuffer.h"
#include "resources/ResourceAccess.h"
#include "resources/ShaderBuilder.h"
#include "script/ParameterGroup.h"

#include "../support/CaptureLog.h"
#include "../support/ScratchDirectory.h"
#include "GLTestContext.h"

#include <chrono>
#include <filesystem>

namespace {

// Runs a watcher over two programs in a scratch directory: "flat", which reads an include, and
// "other", which shares no file with it. The tests rewrite files and call poll(), whose result
// counts the programs it tried to build, failed attempts included.
class ShaderWatch : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        write("flat.vert", "void main() { gl_Position = ftransform(); }\n");
        write("flat.frag", "#include colour.glsl\nvoid main() { gl_FragColor = COLOUR; }\n");
        write("colour.glsl", "#define COLOUR vec4(0.0, 1.0, 0.0, 1.0)\n");
        write("other.vert", "void main() { gl_Position = ftransform(); }\n");
        write("other.frag", "void main() { gl_FragColor = vec4(1.0); }\n");
        shaders.set("flat", "flat, UNUSED");
        shaders.set("other", "other");
        ShaderBuilder builder;
        for (const char* alias : {"flat", "other"}) {
            auto shader = std::make_unique<Shader>();
            ASSERT_TRUE(builder.buildShader(*shader, scratch.directory(),
                                            ShaderBuilder::parseDefinitionList(shaders.get(alias))))
                << builder.getMessage();
            pool.add(alias, std::move(shader));
        }
        // Started once the files are written and the programs built, so the first poll of an
        // untouched directory finds nothing to do.
        watcher.start(&shaders, scratch.directory());
    }

    // Each write gets a later modification time, however fast the test runs.
    void write(const std::string& name, const std::string& text) {
        const auto file = scratch.write(name, text);
        // The counter grows with each write. SetUp() makes five, so colour.glsl is first stamped 3
        // seconds ahead and a test's first rewrite 6 seconds ahead, which differ even if the file
        // system gives both writes the same time.
        std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(++bumps));
    }

    RGBA drawFlat() {
        glClear(GL_COLOR_BUFFER_BIT);
        pool.getShader("flat")->use();
        glRectf(-1, -1, 1, 1);
        pool.getShader("flat")->unuse();
        return pixel(128, 128);
    }

    ScratchDirectory scratch;
    ParameterGroup shaders{"shaders"};
    DataShaderPool pool;
    ShaderWatcher watcher;
    int bumps = 0;
};

TEST_F(ShaderWatch, KnowsTheFilesEachProgramReads) {
    const std::string dir = scratch.directory();
    // The list is sorted by path and not by reading order, and it contains the include as well as
    // the pair. The directory string already ends in a separator, as names are appended to it
    // directly.
    EXPECT_EQ(watcher.filesOf("flat"),
              (std::vector<std::string>{dir + "colour.glsl", dir + "flat.frag", dir + "flat.vert"}));
    EXPECT_EQ(watcher.filesOf("other"), (std::vector<std::string>{dir + "other.frag", dir + "other.vert"}));
    EXPECT_EQ(watcher.poll(pool), 0) << "nothing changed";
}

TEST_F(ShaderWatch, AChangedIncludeRebuildsOnlyItsProgram) {
    const GLuint other = pool.getShader("other")->getProgramId();
    write("colour.glsl", "#define COLOUR vec4(0.0, 0.0, 1.0, 1.0)\n");
    CaptureLog out;
    EXPECT_EQ(watcher.poll(pool), 1);
    EXPECT_EQ(drawFlat(), (RGBA{0, 0, 255, 255}));
    // An unchanged id shows that this program was not built again, which a look at its pixels
    // could not tell.
    EXPECT_EQ(pool.getShader("other")->getProgramId(), other);
    EXPECT_EQ(out.text(), "Shader 'flat' rebuilt from flat\n");
    EXPECT_EQ(watcher.poll(pool), 0);
    EXPECT_TRUE(checkGLError("watched rebuild"));
}

TEST_F(ShaderWatch, AFailedRebuildKeepsTheProgramAndSaysSoOnce) {
    write("colour.glsl", "#define COLOUR nonsense\n");
    CaptureLog out;
    EXPECT_EQ(watcher.poll(pool), 1);
    EXPECT_EQ(watcher.poll(pool), 0) << "the broken file is not built again until it changes";
    EXPECT_EQ(drawFlat(), (RGBA{0, 255, 0, 255}));
    const std::string log = out.text();
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the log begins with this text.
    EXPECT_EQ(log.rfind("Shader 'flat' not rebuilt, keeping the previous program:\nError while compiling fragment shader\n"
                        "Shader: flat.frag\n", 0),
              0u)
        << log;

    // The fragment no longer includes the broken colour.glsl, so this attempt fails only because
    // missing.glsl does not exist.
    write("flat.frag", "#include missing.glsl\nvoid main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n");
    EXPECT_EQ(watcher.poll(pool), 1);
    EXPECT_EQ(drawFlat(), (RGBA{0, 255, 0, 255}));
    // The file adds nothing but a comment. Its appearance alone triggers the build, and the red
    // comes from the flat.frag written before.
    write("missing.glsl", "// now it is there\n");
    EXPECT_EQ(watcher.poll(pool), 1) << "a missing include is watched until it appears";
    EXPECT_EQ(drawFlat(), (RGBA{255, 0, 0, 255}));
    EXPECT_TRUE(checkGLError("failed watched rebuild"));
}

// An editor that saves in two steps: the build reads the half-written file,
// and the finished one lands while the build reads the rest.
TEST_F(ShaderWatch, AFileFinishedWhileTheBuildReadsIsBuiltAtTheNextPoll) {
    const std::string include = scratch.directory() + "colour.glsl";
    bool finishing = false;
    // The reader is the hook that times the second save. By the time the include is requested, the
    // half-written flat.frag that names it has been read, so the finished text arrives too late
    // for this build. The flag is cleared first so that the save happens once.
    ShaderWatcher twoSteps([&](const std::string& name) {
        if (finishing && name == include) {
            finishing = false;
            write("flat.frag", "void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n");
        }
        return loadTextFile(name, Files);
    });
    twoSteps.start(&shaders, scratch.directory());
    write("flat.frag", "#include colour.glsl\nvoid main() { gl_FragColor = vec4(1.0,\n");
    // Armed only after start() and the half save, so that no earlier read of the include can set
    // off the second save.
    finishing = true;
    CaptureLog out;
    EXPECT_EQ(twoSteps.poll(pool), 1);
    EXPECT_FALSE(finishing) << "the finished file came while the build read";
    EXPECT_EQ(drawFlat(), (RGBA{0, 255, 0, 255})) << "the half file did not build";
    // The second save landed after flat.frag was read but before the build ended. If the watcher
    // noted file times only after building, it would take the finished file for the one already
    // tried and this poll would return 0.
    EXPECT_EQ(twoSteps.poll(pool), 1) << "the finished file is seen";
    EXPECT_EQ(drawFlat(), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(twoSteps.poll(pool), 0);
    EXPECT_TRUE(checkGLError("two-step save"));
}

}  // namespace
