// The start-up's track stage and sound stage, on the demo system's
// process-wide members, without a display.
#include "../support/CaptureLog.h"
#include "../support/ScratchDirectory.h"
#include "../support/SineSong.h"
#include "../support/PoolGuard.h"
#include "core/DataEffectPool.h"
#include "core/ResourceLoader.h"
#include "core/VKNDemosys.h"
#include "resources/DataFBOPool.h"
#include "resources/ResourceAccess.h"
#include "script/ParameterCollection.h"
#include "time/FMODTimer.h"
#include "time/TrackContainer.h"
#include "time/TrackStorage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Records its init and method calls in a log shared by all instances.
class InitRecorder : public Effect {
public:
    // The log is held by reference, so it has to outlive every call on the instance. Inside the
    // parentheses of the initialiser, name means the parameter and not the member.
    InitRecorder(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void init() override { log.push_back(name); }
    // The two arguments of the script's call are read back as p2 and p3, which is how
    // setBuffers(offscreen, offscreen2) becomes one comparable log entry.
    void callMethod(const std::string& method, const ParameterGroup& parameters) override {
        log.push_back(name + "." + method + "(" + parameters.get("p2") + "," + parameters.get("p3") + ")");
    }

private:
    std::string name;
    std::vector<std::string>& log;
};

// Gives the start-up stages the process-wide members they work on, with pools owned by the
// fixture. A test fills in script values and instances first, then runs the track stage, and for
// sound the sound stage after it.
class TrackStage : public testing::Test {
protected:
    void SetUp() override {
        setResourceMode(Files);
        // SDL is told to use a driver that does not exist, so the sound tests do not depend on an
        // audio device. The last argument overwrites a value already set in the environment.
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        VKNDemosys::parameters = std::make_unique<ParameterCollection>();
        VKNDemosys::effectPool = &effects;
        VKNDemosys::fboPool = &fbos;
    }
    // These members outlast the test, so what the stages and setValue left in them is dropped
    // here. This runs before the fixture's own members are destroyed, while the pools and their
    // instances still exist.
    void TearDown() override {
        VKNDemosys::tracks.reset();
        VKNDemosys::timer.reset();
        VKNDemosys::parameters.reset();
    }

    // Adds the block only when it is missing, so a second key for the same block joins the first
    // instead of starting a new group.
    void setValue(const std::string& block, const std::string& key, const std::string& value) {
        if (!VKNDemosys::parameters->has(block)) VKNDemosys::parameters->add(block, std::make_unique<ParameterGroup>());
        VKNDemosys::parameters->get(block)->set(key, value);
    }

    // Ownership moves to the pool, and the returned pointer is a plain view for setting up and
    // checking the instance. The tracks are declared before the instance enters the pool, and so
    // before the stage looks at it.
    InitRecorder* addInstance(const std::string& name, const std::vector<std::string>& tracks = {}) {
        auto instance = std::make_unique<InitRecorder>(name, initialised);
        for (const std::string& track : tracks) instance->declareTrack(track);
        InitRecorder* pointer = instance.get();
        effects.add(name, std::move(instance));
        return pointer;
    }

    // Runs the stage and returns its log.
    std::string createTrackData(bool expected = true) {
        // EXPECT is used because the ASSERT macros can only stand in functions that return void. A
        // wrong result therefore marks the test as failed but lets it go on.
        CaptureLog log;
        EXPECT_EQ(loader.createTrackData(), expected) << loader.getMessage();
        return log.text();
    }

    ResourceLoader loader{"unused"};
    DataEffectPool effects;
    DataFBOPool fbos;
    // Members are destroyed in reverse order of declaration, so from this position the guard goes
    // while both pools are still there.
    PoolGuard poolGuard;  // after the pools
    std::vector<std::string> initialised;
    ScratchDirectory scratch;
};

}  // namespace

// One rowrate setting and its outcome; without a value the key is never set.
struct RowRateCase {
    std::optional<std::string> value;
    int rowRate;  // 0: the stage fails
};

// WithParamInterface adds just the parameter. TestWithParam would bring in testing::Test a second
// time, next to the one that TrackStage already derives from.
class TrackStageRowRate : public TrackStage, public testing::WithParamInterface<RowRateCase> {};

TEST_P(TrackStageRowRate, ComesFromTheSystemBlockWithinOneTo1000) {
    if (GetParam().value) setValue("system", "rowrate", *GetParam().value);
    createTrackData(GetParam().rowRate != 0);
    if (GetParam().rowRate != 0) {
        EXPECT_EQ(VKNDemosys::tracks->getRowRate(), GetParam().rowRate);
    } else {
        EXPECT_FALSE(loader.isOk());
        // Reading the optional here relies on the table: the case without a value expects 20, so
        // it does not reach this branch.
        EXPECT_EQ(loader.getMessage(), "Wrong row rate in the system block\nrowrate = " + *GetParam().value +
                                           "\nValid: an integer from 1 to 1000 (rows per second)");
        EXPECT_EQ(VKNDemosys::tracks, nullptr);
    }
}

// Both limits, 1 and 1000, are accepted and their outer neighbours, 0 and 1001, are refused, as
// are a negative number and a word. A missing key gives 20.
INSTANTIATE_TEST_SUITE_P(Cases, TrackStageRowRate,
                         testing::Values(RowRateCase{std::nullopt, 20}, RowRateCase{"30", 30}, RowRateCase{"1", 1},
                                         RowRateCase{"1000", 1000}, RowRateCase{"0", 0}, RowRateCase{"1001", 0},
                                         RowRateCase{"-20", 0}, RowRateCase{"fast", 0}));

TEST_F(TrackStage, WithoutTrackDirectoryEveryInstanceIsInitialisedWithoutTracks) {
    // Added first but initialised second: instances run in the byte order of their names, where
    // the capital G comes before the small g.
    InitRecorder* lower = addInstance("glow1", {"alpha"});
    addInstance("Glow2");
    EXPECT_EQ(createTrackData(),
              "[Create track data]\n"
              "No track data location specified. Making dummy system.\n"
              "[Initializing Effect Instances]\n"
              "-> Initializing Glow2\n"
              "-> Initializing glow1\n"
              "Validating StartStop track data.\n");
    EXPECT_EQ(initialised, (std::vector<std::string>{"Glow2", "glow1"}));
    EXPECT_EQ(lower->getTrackSet(), nullptr);
    // Declaring a track does not create one. Without loaded data the lookup gives null, so an
    // effect has to cope with that.
    EXPECT_EQ(lower->getTrack("alpha"), nullptr);
    // The container itself does exist, just without sets, so later stages can still ask it for the
    // row rate.
    EXPECT_TRUE(VKNDemosys::tracks->getSets().empty());
}

TEST_F(TrackStage, TheScriptsMethodCallFollowsTheInstancesInit) {
    // Three situations: a well-formed call, no call at all, and a call without its closing
    // parenthesis. The groups are handed over by address, so they must stay alive while the stage
    // runs.
    ParameterGroup blend("blend"), glow("glow"), odd("odd");
    blend.set("call", "setBuffers(offscreen, offscreen2)");
    odd.set("call", "broken(");
    addInstance("blend")->setParameterGroup(&blend);
    addInstance("glow")->setParameterGroup(&glow);
    addInstance("odd")->setParameterGroup(&odd);
    const std::string log = createTrackData();
    // The call of blend stands before the init of glow, so each instance is finished before the
    // next one starts. The malformed call leaves no entry, and the stage still succeeds.
    EXPECT_EQ(initialised,
              (std::vector<std::string>{"blend", "blend.setBuffers(offscreen,offscreen2)", "glow", "odd"}));
    // Only a script read without validation can hold a malformed call.
    EXPECT_NE(log.find("-> Initializing odd\nodd: method call not made, the arguments must stand in parentheses\n"),
              std::string::npos)
        << log;
}

TEST_F(TrackStage, LoadsTheTrackFilesBeforeInitialisingAtTheScriptsRowRate) {
    TrackContainer written;
    auto set = std::make_unique<TrackSet>("fade");
    set->getStartStop().setPriority(0);
    set->getStartStop().addKeyframe({0, StartKeyframe, "screen", nullptr});
    set->getStartStop().addKeyframe({10, StopKeyframe, "screen", nullptr});
    auto alpha = std::make_unique<TrackInterpolate>("alpha");
    alpha->addKeyframe({0, 0.0f, Linear});
    alpha->addKeyframe({10, 1.0f, Linear});
    set->addTrack(std::move(alpha));
    written.addTrackSet(std::move(set));
    // The stage reads its tracks from disk, so the index has to be written before it runs. ASSERT
    // ends the test here, as the later checks mean nothing without the files.
    ASSERT_TRUE(TrackStorage(scratch.path().string()).writeIndex(written));

    setValue("paths", "tracks", scratch.path().string() + "/");
    setValue("system", "rowrate", "10");
    InitRecorder* fade = addInstance("fade", {"alpha"});
    const std::string log = createTrackData();
    EXPECT_NE(log.find("[Create track data]\nLoading track data from index file\nLoading 'fade.track' (0)\n"),
              std::string::npos)
        << log;
    ASSERT_NE(fade->getTrack("alpha"), nullptr);
    // At the default rate of 20, 500 ms would be row 10 and the value 1, so 0.5 also shows that
    // the script's rate reached the loaded track.
    EXPECT_FLOAT_EQ(fade->getTrack("alpha")->getValue(500), 0.5f);  // row 5 of 10 at ten rows per second
    // The loaded set has been tied to the instance that bears its name.
    EXPECT_EQ(VKNDemosys::tracks->getDrawingOrder().front()->getEffect(), fade);
}

TEST_F(TrackStage, InconsistentStartStopTrackEndsStartUp) {
    TrackContainer written;
    auto set = std::make_unique<TrackSet>("bad");
    // Two starts with no stop between them, which is what validation rejects.
    set->getStartStop().addKeyframe({0, StartKeyframe, "screen", nullptr});
    set->getStartStop().addKeyframe({5, StartKeyframe, "screen", nullptr});
    written.addTrackSet(std::move(set));
    ASSERT_TRUE(TrackStorage(scratch.path().string()).writeIndex(written));
    setValue("paths", "tracks", scratch.path().string() + "/");
    addInstance("bad");
    EXPECT_NE(createTrackData(false).find("--> StartStop Track : bad has keyframe mismatch\n"), std::string::npos);
    EXPECT_EQ(loader.getMessage(), "StartStop track data is inconsistent (see the lines above)");
    // Validation comes after the effects are initialised, so the instance has already had its init
    // when the stage fails.
    EXPECT_EQ(initialised, (std::vector<std::string>{"bad"}));
}

TEST_F(TrackStage, SoundStageMakesASilentClockUnlessTheScriptPlaysMusic) {
    setValue("system", "rowrate", "25");
    // The sound stage follows the track stage, which creates the track container with the row
    // rate. The log is opened after it, so only the sound stage's output is compared.
    createTrackData();
    CaptureLog log;
    ASSERT_TRUE(loader.setupSound());
    EXPECT_EQ(log.text(), "[Setting up sound]\n");
    ASSERT_NE(VKNDemosys::timer, nullptr);
    // A null result of the cast shows that this is not the music timer.
    EXPECT_EQ(dynamic_cast<FMODTimer*>(VKNDemosys::timer.get()), nullptr);
    EXPECT_EQ(VKNDemosys::timer->getLength(), 600000u);
    // At 25 rows per second a row lasts 40 ms, so the 600,000 ms of the silent clock make 15,000
    // rows.
    EXPECT_EQ(VKNDemosys::timer->getRowCount(), 600000u / 40);
}

TEST_F(TrackStage, SoundStagePlaysTheScriptsMusic) {
    // A real Ogg Vorbis file is written for the test, so the music path is exercised through
    // actual decoding.
    ASSERT_TRUE(sine_song::write((scratch / "tune.ogg").string(), SF_FORMAT_OGG | SF_FORMAT_VORBIS));
    setValue("paths", "sound", scratch.path().string() + "/");
    setValue("sound", "file", "tune.ogg");
    setValue("sound", "play", "1");
    createTrackData();
    CaptureLog log;
    ASSERT_TRUE(loader.setupSound()) << loader.getMessage();
    EXPECT_NE(log.text().find("[Setting up sound]\nPlay : " + scratch.path().string() + "/tune.ogg\n"),
              std::string::npos);
    ASSERT_NE(dynamic_cast<FMODTimer*>(VKNDemosys::timer.get()), nullptr);
    // The length now comes from the music, 2000 ms, and not from the silent clock's 600,000.
    EXPECT_EQ(VKNDemosys::timer->getLength(), 2000u);
}

TEST_F(TrackStage, SoundStageFailsOnMusicThatDoesNotLoad) {
    // The directory and the file name are joined as they stand, so the slash at the end is needed
    // to get music/none.ogg.
    setValue("paths", "sound", "music/");
    setValue("sound", "file", "none.ogg");
    setValue("sound", "play", "1");
    createTrackData();
    CaptureLog log;
    EXPECT_FALSE(loader.setupSound());
    EXPECT_EQ(loader.getMessage(), "Failed to load sound!\nFile : 'music/none.ogg'");
    EXPECT_FALSE(loader.isOk());
    // The timer is kept after the failure, so its own error can be read beside the loader's
    // message.
    EXPECT_EQ(VKNDemosys::timer->getError(), "FMOD Init : Failed to load soundfile!");
}
