// LauncherChoice: the viewer's answer in the launcher, kept in process-wide
// values that the launcher's widgets write and the program entry reads.
#pragma once

#include <cstdint>

class LauncherChoice {
public:
    static int32_t getWidth() { return width; }
    static int32_t getHeight() { return height; }
    static int32_t getSamples() { return samples; }
    static bool getFullscreen() { return fullscreen; }
    static bool getVsync() { return vsync; }
    static bool getQuit() { return quit; }

    static void setMode(int32_t w, int32_t h) {
        width = w;
        height = h;
    }
    static void setSamples(int32_t count) { samples = count; }
    static void setFullscreen(bool flag) { fullscreen = flag; }
    static void setVsync(bool flag) { vsync = flag; }
    static void setQuit(bool flag) { quit = flag; }

private:
    static inline int32_t width = 0;
    static inline int32_t height = 0;
    static inline int32_t samples = 0;
    static inline bool fullscreen = true;
    static inline bool vsync = true;
    static inline bool quit = true;
};
