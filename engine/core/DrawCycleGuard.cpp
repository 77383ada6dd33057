/*
 * The first Scope on a guard owns it and clears the flag when it ends; a nested Scope owns
 * nothing, so its end leaves the outer draw marked as running.
 */
#include "core/DrawCycleGuard.h"

#include "core/Effect.h"
#include "core/Log.h"

namespace {

// In the form of the effects' own reports: "<instance> (<class>): ...".
void reportCycle(const Effect& effect) {
    Log() << effect.reportName()
          << ": drawn again inside its own draw through the instances it draws, that draw is skipped";
}

}  // namespace

DrawCycleGuard::Scope::Scope(DrawCycleGuard& guard, const Effect& effect) : guard(guard), owner(!guard.drawing) {
    if (owner) {
        guard.drawing = true;
    } else if (!guard.reported) {
        // Stays set, so a cycle met every frame logs one line.
        guard.reported = true;
        reportCycle(effect);
    }
}

DrawCycleGuard::Scope::~Scope() {
    if (owner) guard.drawing = false;
}
