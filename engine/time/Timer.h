// Timer: the silent demo clock. It counts milliseconds on a tick source
// (SDL's millisecond counter unless a test installs its own), converts between
// demo time and rows, and plays no sound. FMODTimer adds the music.
//
// All clock arithmetic is unsigned 32-bit and wraps; a row is
// time * rowRate / 1000. The row rate must lie in 1..1000 (the track stage
// checks the script's value before a clock is built).
#pragma once

#include <cstdint>
#include <string>

class Timer {
public:
    // Where "now" in milliseconds comes from.
    using TickSource = uint32_t (*)();

    explicit Timer(int rowRate);
    virtual ~Timer() = default;

    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    virtual bool init();
    virtual void release();
    virtual void pause();
    virtual void play();
    virtual uint32_t getTime() const;
    // The start time of the current row.
    virtual uint32_t getRowTime() const;
    virtual uint32_t getRow() const;
    virtual void setRow(uint32_t row);
    virtual void setTime(uint32_t ms);
    virtual bool isPaused() const;
    virtual uint32_t getLength() const;
    virtual uint32_t getRowCount() const;
    // Milliseconds since the time given to the previous call; 0 while paused.
    virtual int32_t frameDelta(uint32_t ms);
    virtual void update();
    virtual std::string getError() const;
    // Writes count values into out. The silent clock has no music, so its
    // values are noise and kind is ignored.
    virtual void getSpectrum(int kind, int count, float* out);

    int getRowRate() const { return rowRate; }
    // How many times the clock was set (setTime, setRow): what notices a
    // seek compares it with the count it saw last.
    uint32_t getSeekCount() const { return seeks; }

    // Tests replace the tick source to drive the clock exactly.
    void setTickSource(TickSource source) { ticks = source; }
    // The tick source's count in milliseconds, whether the clock runs or not.
    uint32_t now() const { return ticks(); }

protected:
    uint32_t rowToMs(uint32_t row) const;
    void setLength(uint32_t ms);

    int rowRate;
    bool paused = true;
    std::string error;
    uint32_t lengthRows = 0;
    uint32_t startTicks = 0;
    uint32_t pauseTicks = 0;
    uint32_t lastTime = 0;
    uint32_t lengthMs = 0;
    uint32_t seeks = 0;

private:
    TickSource ticks;
};
