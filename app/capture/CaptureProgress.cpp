/*
 * Formats and prints a capture's progress, from a frame count and elapsed seconds that the caller
 * supplies. update limits how often a line goes out, while finish prints regardless of the last
 * time.
 */
#include "capture/CaptureProgress.h"

#include <cmath>
#include <cstdio>

CaptureProgress::CaptureProgress(std::ostream& out, uint32_t total, bool terminal)
    : out(out), total(total), terminal(terminal) {}

std::string CaptureProgress::line(uint32_t done, uint32_t total, double seconds) {
    const double fps = seconds > 0.0 ? static_cast<double>(done) / seconds : 0.0;
    char left[32] = "--:--";
    if (fps > 0.0) {
        // With 120 of 600 frames after 2 seconds, fps is 60 and 480 / 60 leaves 8 seconds, shown
        // as 0:08. The comparison keeps the unsigned subtraction from wrapping when done exceeds
        // total.
        const auto remaining = static_cast<unsigned long>(std::lround(static_cast<double>(total > done ? total - done : 0) / fps));
        std::snprintf(left, sizeof(left), "%lu:%02lu", remaining / 60, remaining % 60);
    }
    char text[96];
    std::snprintf(text, sizeof(text), "Frame %u/%u  %.1f fps  %s left", static_cast<unsigned>(done),
                  static_cast<unsigned>(total), fps, left);
    return text;
}

void CaptureProgress::update(uint32_t done, double seconds) {
    const double interval = terminal ? 0.25 : 5.0;
    // lastPrint starts at 0, so the first line also waits a whole interval.
    if (seconds - lastPrint < interval) return;
    lastPrint = seconds;
    print(done, seconds);
    if (!terminal) out << '\n';
    out.flush();
}

void CaptureProgress::finish(uint32_t done, double seconds) {
    print(done, seconds);
    out << std::endl;
}

void CaptureProgress::print(uint32_t done, double seconds) {
    // The padding wipes the rest of a longer line drawn before.
    if (terminal) out << '\r';
    out << line(done, total, seconds) << (terminal ? "    " : "");
}

