// A quit request that arrives during start-up (a signal, in the program) ends
// the start-up right after the stage in progress, with a message that says so.
#include "../support/CaptureLog.h"
#include "../support/ScratchDirectory.h"
#include "core/ScreenSettings.h"
#include "core/VKNDemosys.h"
#include "resources/ResourceAccess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(StartupInterrupt, EndsAfterTheStageInProgress) {
    ScratchDirectory scratch;
    // The directories must exist before the definitions are copied in.
    std::filesystem::create_directories(scratch / "resources/definitions");
    std::filesystem::copy(std::string(FIXTURES_DIR) + "/../../resources/definitions", scratch / "resources/definitions");
    scratch.write("resources/scripts/demoscript.txt",
                  "{VKNDS1}\npaths {\n    definition = resources/definitions/;\n}\n"
                  "system {\n    start = 0:0:0;\n    stop = 0:1:0;\n}\n");
    const std::filesystem::path previous = std::filesystem::current_path();
    // The script names its definition directory relative to the working directory, so the start-up
    // has to run from inside the scratch tree.
    std::filesystem::current_path(scratch.path());
    char program[] = "halvane";
    // Ends with a null pointer like the argv of main; the count passed below leaves it out.
    char* argv[] = {program, nullptr};
    int asked = 0;
    std::string log;
    {
        CaptureLog out;
        VKNDemosys demosys(1, argv);
        // Requests the quit at the first question and counts the questions, which shows how far
        // the start-up went.
        demosys.setInterruptCheck([&asked] {
            ++asked;
            return true;
        });
        ScreenSettings settings;
        // init returns true on failure, so an interrupted start-up counts as an error.
        EXPECT_TRUE(demosys.init(settings, Files)) << "the start-up reports an error";
        EXPECT_EQ(demosys.getMessage(), "Start-up interrupted: the run was asked to quit");
        demosys.shutdown();
        // Copied out here because the capture ends with this block.
        log = out.text();
    }
    // Restored before the scratch directory goes out of scope, so later tests do not inherit a
    // working directory that may be gone.
    std::filesystem::current_path(previous);
    EXPECT_EQ(asked, 1) << "asked once, after the parsing stage";
    EXPECT_NE(log.find("[Parsing demoscript]"), std::string::npos) << log;
    EXPECT_EQ(log.find("FSAASamples"), std::string::npos) << "the screen stage ran:\n" << log;
    EXPECT_NE(log.find("Start-up interrupted: the run was asked to quit"), std::string::npos) << log;
    // An interrupted start-up must still go through the normal shutdown.
    EXPECT_NE(log.find("[Application End]"), std::string::npos) << log;
}

}  // namespace
