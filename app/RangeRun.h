// RangeRun: renders a range of the demo frame by frame, for a capture or the
// timedemo. Before anything is loaded it makes sure a capture's output can be
// written. After start-up it checks the range against the script's, takes
// the song from the sound stage's clock, puts the fixed-step clock in its
// place (the sound stage's stays underneath for the music's spectrum), has
// the pre-roll run undrawn but for its last frames and renders.
#pragma once

#include <memory>
#include <string>

class CommandLine;
class FrameCapture;
class RenderRange;
class SoundData;
class VKNDemosys;
struct ScreenSettings;

class RangeRun {
public:
    enum class Outcome {
        Complete,      // every frame of the range was rendered (and written)
        Failed,        // a failed start-up, or frames not rendered or not written
        RangeRefused,  // the range does not fit the script's (a command-line error)
    };

    explicit RangeRun(const CommandLine& options);
    ~RangeRun();

    // Before anything is loaded: a capture's output can be written (see
    // FrameCapture::prepare). False with getError otherwise.
    bool prepare();
    // After a prepare and the demo system's start-up: renders the range and
    // shuts the demo system down.
    Outcome run(VKNDemosys& demosys, const ScreenSettings& screen);

    const std::string& getError() const { return error; }

private:
    static void takeFixedStepClock(const RenderRange& range);
    bool runTimedemo(const RenderRange& range, VKNDemosys& demosys, const ScreenSettings& screen);
    bool runCapture(const RenderRange& range, const SoundData* song, VKNDemosys& demosys,
                    const ScreenSettings& screen);

    const CommandLine& options;
    std::unique_ptr<FrameCapture> capture;
    std::string error;
};
