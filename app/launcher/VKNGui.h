// VKNGui: the launcher dialog. Shows the logo and lets the viewer pick a
// screen mode, fullscreen, vertical sync and antialiasing, then start or
// leave. Every change is written to LauncherChoice at once; either button
// hides all windows, which ends FLTK's event loop.
#pragma once

#include "launcher/DisplayModes.h"

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Pixmap.H>

#include <vector>

class Fl_Button;
class Fl_Check_Button;
class Fl_Choice;
class Fl_Widget;

class VKNGui : public Fl_Double_Window {
public:
    // Builds the dialog, centred in the desktop's work area, and shows it.
    VKNGui(int width, int height, const char* title);
    ~VKNGui() override = default;

    // The modes offered, in menu order.
    const std::vector<DisplayMode>& getModes() const { return modes; }

private:
    void addResolutionChoice();
    Fl_Check_Button* addCheckButton(int y, const char* label, const char* tip);
    void addAntialiasingChoice();
    Fl_Button* addButton(int x, const char* label, const char* tip);

    static void onResolution(Fl_Widget* widget, void* gui);
    static void onFullscreen(Fl_Widget* widget, void*);
    static void onVsync(Fl_Widget* widget, void*);
    static void onAntialiasing(Fl_Widget* widget, void*);
    static void onStart(Fl_Widget*, void*);
    static void onHalt(Fl_Widget*, void*);

    Fl_Pixmap logo;
    std::vector<DisplayMode> modes;
};
