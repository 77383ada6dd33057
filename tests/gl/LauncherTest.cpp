// The launcher under a real display: builds the dialog, drives its widgets'
// callbacks as a viewer would and reads the answer from LauncherChoice.
#include "launcher/LauncherChoice.h"
#include "launcher/VKNGui.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Builds a new dialog for each test. LauncherChoice is static and outlives the tests, so SetUp
// resets it first; the dialog must come after that, since opening it already stores a mode.
class Launcher : public testing::Test {
protected:
    void SetUp() override {
        LauncherChoice::setMode(0, 0);
        LauncherChoice::setSamples(0);
        LauncherChoice::setFullscreen(true);
        LauncherChoice::setVsync(true);
        LauncherChoice::setQuit(true);
        gui = std::make_unique<VKNGui>(300, 450, "Varkona Demosys v.1.0");
    }

    // Searches the dialog's direct children and returns the first whose label matches exactly,
    // trailing space included. The cast is unchecked, so W must be the widget's real type or a
    // base of it. A missing label fails the test without stopping it, so callers must check for
    // null before using the result.
    template <class W>
    W* widget(const char* label) {
        for (int i = 0; i < gui->children(); ++i) {
            Fl_Widget* child = gui->child(i);
            if (child->label() && std::strcmp(child->label(), label) == 0) return static_cast<W*>(child);
        }
        ADD_FAILURE() << "no widget labelled '" << label << "'";
        return nullptr;
    }

    std::unique_ptr<VKNGui> gui;
};

TEST_F(Launcher, OpensCentredAndChoosesTheFirstModeWithoutInput) {
    int x, y, w, h;
    Fl::screen_work_area(x, y, w, h);
    // On a work area of 1024 x 768 this expects x = 362 and y = 159.
    EXPECT_EQ(gui->x(), (w - 300) / 2);
    EXPECT_EQ(gui->y(), (h - 450) / 2);
    EXPECT_STREQ(gui->label(), "Varkona Demosys v.1.0");
    EXPECT_TRUE(gui->shown());

    ASSERT_FALSE(gui->getModes().empty());
    EXPECT_EQ(LauncherChoice::getWidth(), gui->getModes()[0].width);
    EXPECT_EQ(LauncherChoice::getHeight(), gui->getModes()[0].height);
    EXPECT_TRUE(LauncherChoice::getFullscreen());
    EXPECT_TRUE(LauncherChoice::getVsync());
    EXPECT_EQ(LauncherChoice::getSamples(), 0);
    EXPECT_TRUE(LauncherChoice::getQuit());
}

TEST_F(Launcher, WidgetsSitWhereTheLayoutPutsThem) {
    struct Expected {
        const char* label;
        int x, y, w, h;
        const char* tooltip;
    };
    const Expected table[] = {
        {"Available resolutions:", 50, 230, 200, 25, nullptr},
        {"Fullscreen: ", 150, 265, 100, 30, "Enable to view in fullscreen."},
        {"Vertical sync: ", 150, 295, 100, 30, "Enable to force Wait for Vertical Sync."},
        {"Antialiasing: ", 150, 330, 100, 25, nullptr},
        {"Start!", 50, 380, 95, 40, "Starts the Demo with the chosen resolution."},
        {"Halt!", 155, 380, 95, 40, "Exit without watching the Demo."},
    };
    for (const Expected& e : table) {
        Fl_Widget* w = widget<Fl_Widget>(e.label);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->x(), e.x) << e.label;
        EXPECT_EQ(w->y(), e.y) << e.label;
        EXPECT_EQ(w->w(), e.w) << e.label;
        EXPECT_EQ(w->h(), e.h) << e.label;
        // A null tooltip in the table means that it is not compared, not that the widget must have
        // none.
        if (e.tooltip) {
            EXPECT_STREQ(w->tooltip(), e.tooltip) << e.label;
        }
    }
    EXPECT_EQ(widget<Fl_Widget>("Available resolutions:")->align(), FL_ALIGN_TOP);
    EXPECT_EQ(widget<Fl_Widget>("Fullscreen: ")->align(), FL_ALIGN_LEFT);
    EXPECT_EQ(widget<Fl_Button>("Start!")->labelcolor(), fl_rgb_color(196, 0, 0));
}

TEST_F(Launcher, ResolutionChoiceStoresTheSelectedMode) {
    Fl_Choice* choice = widget<Fl_Choice>("Available resolutions:");
    ASSERT_NE(choice, nullptr);
    const std::vector<DisplayMode>& modes = gui->getModes();
    // FLTK's size() counts the terminating empty item too, hence the - 1.
    ASSERT_EQ(choice->size() - 1, static_cast<int>(modes.size())) << "one item per mode";
    const int last = static_cast<int>(modes.size()) - 1;
    // Clears the mode stored on opening. With a single mode, last is 0 and the checks would
    // otherwise pass even if the callback did nothing.
    LauncherChoice::setMode(0, 0);
    // Setting value() from code does not run the callback, so do_callback() stands in for the
    // viewer's click.
    choice->value(last);
    choice->do_callback();
    EXPECT_EQ(LauncherChoice::getWidth(), modes[last].width);
    EXPECT_EQ(LauncherChoice::getHeight(), modes[last].height);
}

TEST_F(Launcher, CheckButtonsStoreTheirState) {
    Fl_Check_Button* fullscreen = widget<Fl_Check_Button>("Fullscreen: ");
    Fl_Check_Button* vsync = widget<Fl_Check_Button>("Vertical sync: ");
    ASSERT_TRUE(fullscreen && vsync);
    EXPECT_EQ(fullscreen->value(), 1);
    fullscreen->value(0);
    fullscreen->do_callback();
    EXPECT_FALSE(LauncherChoice::getFullscreen());
    // Vsync must still be on: one button's callback may not touch the other's setting.
    EXPECT_TRUE(LauncherChoice::getVsync());
    vsync->value(0);
    vsync->do_callback();
    EXPECT_FALSE(LauncherChoice::getVsync());
    fullscreen->value(1);
    fullscreen->do_callback();
    EXPECT_TRUE(LauncherChoice::getFullscreen());
}

TEST_F(Launcher, AntialiasingItemsStoreTheirSampleCounts) {
    Fl_Choice* choice = widget<Fl_Choice>("Antialiasing: ");
    ASSERT_NE(choice, nullptr);
    const char* items[] = {"None", "2x", "4x", "6x", "8x"};
    const int samples[] = {0, 2, 4, 6, 8};
    // The order starts away from the 0 set in SetUp, so every pick has to change the stored count.
    // Item 3 must store 6, which tells the sample count from the item's index.
    for (int i : {3, 1, 4, 2, 0}) {
        EXPECT_STREQ(choice->menu()[i].label(), items[i]);
        choice->value(i);
        choice->do_callback();
        EXPECT_EQ(LauncherChoice::getSamples(), samples[i]) << items[i];
    }
}

TEST_F(Launcher, StartAndHaltHideEveryWindowAndSetQuit) {
    Fl_Button* start = widget<Fl_Button>("Start!");
    Fl_Button* halt = widget<Fl_Button>("Halt!");
    ASSERT_TRUE(start && halt);
    start->do_callback();
    // SetUp left quit true, so false can only come from Start; Halt then has to turn it back.
    EXPECT_FALSE(LauncherChoice::getQuit());
    EXPECT_EQ(Fl::first_window(), nullptr);

    // Start hid the dialog, so it is shown again; otherwise the null check after Halt would hold
    // without Halt hiding anything.
    gui->show();
    ASSERT_NE(Fl::first_window(), nullptr);
    halt->do_callback();
    EXPECT_TRUE(LauncherChoice::getQuit());
    EXPECT_EQ(Fl::first_window(), nullptr);
    EXPECT_EQ(Fl::run(), 0) << "the event loop returns at once with no window shown";
}

}  // namespace
