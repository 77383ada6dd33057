// HudPoint: a vertex of the head-up display's widgets in their own frame.
// Every widget draws in the plane z = -1, so two coordinates say it all.
#pragma once

struct HudPoint {
    float x, y;
};
