// DeviceSpace: drawing directly in normalised device coordinates.
// begin() pushes identity projection and model-view matrices; end() pops
// both and leaves the model-view matrix selected.
#pragma once

class DeviceSpace {
public:
    static void begin();
    static void end();
};
