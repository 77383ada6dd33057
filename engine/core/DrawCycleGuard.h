// DrawCycleGuard: keeps the draw of an effect that draws other instances by
// name from running inside itself. A script can make such instances draw
// each other in a circle (an arena whose "robotbomber" is a balloon whose
// "skybox" is that arena); each draw would call the next until the matrix
// stack and then the process stack ran out. A draw entered again while it
// runs returns at once instead, and the first time says so in one line.
//
//   void ArenaEffect::draw(int32_t time, int32_t delta) {
//       const DrawCycleGuard::Scope scope(drawing, *this);
//       if (!scope.entered()) return;
//       ...
#pragma once

class Effect;

class DrawCycleGuard {
public:
    class Scope {
    public:
        // Enters the draw of the effect that owns the guard, unless it runs already.
        Scope(DrawCycleGuard& guard, const Effect& effect);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        // False when the draw was already running: the caller returns at once.
        bool entered() const { return owner; }

    private:
        DrawCycleGuard& guard;
        bool owner;
    };

private:
    bool drawing = false;
    bool reported = false;
};
