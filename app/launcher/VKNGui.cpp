/*
 * Builds the launcher window and copies what the viewer picks into LauncherChoice. The constructor
 * queries the modes first, then creates the widgets, whose static callbacks write each change
 * straight to the shared values. Setting a widget's value in code does not run its callback, so
 * the initial states must agree with LauncherChoice's defaults or be written there explicitly.
 * Start and Halt differ only in the quit flag; both hide the windows so that FLTK's loop returns.
 */
#include "launcher/VKNGui.h"

#include "launcher/LauncherChoice.h"
#include "launcher/LauncherLogo.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <SDL.h>

namespace {

// Sample counts in the order of the antialiasing menu's items: index 2 is "4x" and gives 4. A
// change to one list needs the same change in the other.
const int antialiasingSamples[] = {0, 2, 4, 6, 8};

int centredX(int width) {
    int x, y, w, h;
    Fl::screen_work_area(x, y, w, h);
    return (w - width) / 2;
}

int centredY(int height) {
    int x, y, w, h;
    Fl::screen_work_area(x, y, w, h);
    return (h - height) / 2;
}

// Bold white labels on black, as every choice and check button has.
void styleLabel(Fl_Widget* widget) {
    widget->color(FL_BLACK);
    widget->labelfont(FL_HELVETICA_BOLD);
    widget->labelcolor(FL_WHITE);
}

// Hiding a window takes it off FLTK's list of shown windows, so first_window moves on to the next
// one and finally returns null.
void hideAllWindows() {
    while (Fl_Window* window = Fl::first_window()) window->hide();
}

// The fullscreen modes of a 32-bit format. SDL may list none, or answer that
// any size goes; then the desktop size and the 16:9 sizes that fit are offered.
std::vector<DisplayMode> queryModes() {
    // SDL can list modes only once its video subsystem is up.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_PixelFormat format{};
    format.BitsPerPixel = 32;
    format.BytesPerPixel = 4;
    SDL_Rect** list = SDL_ListModes(&format, SDL_FULLSCREEN | SDL_HWSURFACE);
    // SDL 1.2 answers "any size" with the pointer value -1, which must be ruled out before list[0]
    // is read.
    const bool anySize = list == reinterpret_cast<SDL_Rect**>(-1);
    if (list == nullptr || anySize || list[0] == nullptr) {
        const SDL_VideoInfo* info = SDL_GetVideoInfo();
        // Without video info the size passed is 0 x 0, for which desktopModes returns an empty
        // list.
        return DisplayModes::desktopModes(info ? info->current_w : 0, info ? info->current_h : 0);
    }
    std::vector<DisplayMode> modes;
    for (int i = 0; list[i] != nullptr; ++i) modes.push_back({list[i]->w, list[i]->h});
    return DisplayModes::distinct(modes);
}

}  // namespace

// The base class leaves itself open as FLTK's current group, so widgets created here become its
// children and are deleted with it; end() closes the group. The pixmap refers to the logo's lines
// without copying them, which works because LauncherLogo::data keeps them for the whole run.
VKNGui::VKNGui(int width, int height, const char* title)
    : Fl_Double_Window(centredX(width), centredY(height), width, height, title),
      logo(LauncherLogo::data()),
      modes(queryModes()) {
    color(FL_BLACK);
    align(0);

    Fl_Box* logoBox = new Fl_Box(0, 0, 300, 200);
    logoBox->image(logo);

    addResolutionChoice();
    Fl_Check_Button* fullscreen = addCheckButton(265, "Fullscreen: ", "Enable to view in fullscreen.");
    fullscreen->callback(onFullscreen);
    Fl_Check_Button* vsync = addCheckButton(295, "Vertical sync: ", "Enable to force Wait for Vertical Sync.");
    vsync->callback(onVsync);
    addAntialiasingChoice();
    addButton(50, "Start!", "Starts the Demo with the chosen resolution.")->callback(onStart);
    addButton(155, "Halt!", "Exit without watching the Demo.")->callback(onHalt);

    end();
    show();
}

void VKNGui::addResolutionChoice() {
    Fl_Choice* choice = new Fl_Choice(50, 230, 200, 25, "Available resolutions:");
    styleLabel(choice);
    choice->textcolor(FL_WHITE);
    choice->align(FL_ALIGN_TOP);
    // Items get no callback of their own, so picking one runs the callback of the choice itself.
    for (const std::string& label : DisplayModes::itemLabels(modes)) choice->add(label.c_str(), 0, nullptr, nullptr, 0);
    choice->callback(onResolution, this);
    // With no modes the menu stays empty and LauncherChoice keeps its 0 x 0.
    if (modes.empty()) return;
    choice->value(0);
    // Stores the preselected mode now, since a viewer who goes straight to Start never triggers
    // onResolution.
    LauncherChoice::setMode(modes[0].width, modes[0].height);
}

Fl_Check_Button* VKNGui::addCheckButton(int y, const char* label, const char* tip) {
    Fl_Check_Button* button = new Fl_Check_Button(150, y, 100, 30, label);
    styleLabel(button);
    button->align(FL_ALIGN_LEFT);
    button->tooltip(tip);
    button->down_box(FL_DOWN_BOX);
    button->when(FL_WHEN_CHANGED);
    // Ticked at first, matching the true defaults of fullscreen and vsync in LauncherChoice.
    button->value(1);
    return button;
}

void VKNGui::addAntialiasingChoice() {
    Fl_Choice* choice = new Fl_Choice(150, 330, 100, 25, "Antialiasing: ");
    styleLabel(choice);
    choice->textcolor(FL_WHITE);
    for (const char* item : {"None", "2x", "4x", "6x", "8x"}) choice->add(item, 0, nullptr, nullptr, 0);
    choice->value(0);
    choice->callback(onAntialiasing);
}

Fl_Button* VKNGui::addButton(int x, const char* label, const char* tip) {
    Fl_Button* button = new Fl_Button(x, 380, 95, 40, label);
    button->tooltip(tip);
    button->down_box(FL_FLAT_BOX);
    button->color(FL_BLACK);
    button->labelfont(FL_HELVETICA_BOLD);
    button->labelcolor(fl_rgb_color(196, 0, 0));
    return button;
}

void VKNGui::onResolution(Fl_Widget* widget, void* gui) {
    const std::vector<DisplayMode>& modes = static_cast<VKNGui*>(gui)->modes;
    const int index = static_cast<Fl_Choice*>(widget)->value();
    // A choice with nothing selected reports -1. The stored mode then stays as it was.
    if (index < 0 || index >= static_cast<int>(modes.size())) return;
    LauncherChoice::setMode(modes[index].width, modes[index].height);
}

void VKNGui::onFullscreen(Fl_Widget* widget, void*) {
    LauncherChoice::setFullscreen(static_cast<Fl_Check_Button*>(widget)->value() != 0);
}

void VKNGui::onVsync(Fl_Widget* widget, void*) {
    LauncherChoice::setVsync(static_cast<Fl_Check_Button*>(widget)->value() != 0);
}

void VKNGui::onAntialiasing(Fl_Widget* widget, void*) {
    const int index = static_cast<Fl_Choice*>(widget)->value();
    if (index < 0 || index >= static_cast<int>(std::size(antialiasingSamples))) return;
    LauncherChoice::setSamples(antialiasingSamples[index]);
}

// The quit flag starts as true and only this handler clears it, so closing the window by other
// means also counts as leaving.
void VKNGui::onStart(Fl_Widget*, void*) {
    LauncherChoice::setQuit(false);
    hideAllWindows();
}

void VKNGui::onHalt(Fl_Widget*, void*) {
    LauncherChoice::setQuit(true);
    hideAllWindows();
}
