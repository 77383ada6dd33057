/*
 * Maps a track value to a camera set-up by plain lookup, without any state.
 */
#include "ArenaCameraTable.h"

// The order is part of the mapping: select returns positions in this list.
const std::array<const char*, ArenaCameraTable::cameraCount> ArenaCameraTable::cameraNames = {
    "Camera",  "FillerCam01", "FillerCam02", "CamCrowd",  "CamCrowd2", "CamAbove",  "CamTopToDroids", "CamFollowPlanes",
    "CamFlag", "CamRLogo",    "CamDroid1",   "CamDroid2", "CamDroid3", "GroundToSkyCam"};

namespace {

ArenaCameraTable::Shot scene(int camera) { return {ArenaCameraTable::Kind::SceneCamera, camera, ArenaCameraTable::Rider::Tank}; }

// The camera index stays -1, so check the kind before using it.
ArenaCameraTable::Shot riding(ArenaCameraTable::Rider rider) { return {ArenaCameraTable::Kind::Attached, -1, rider}; }

}  // namespace

// Compared as a float first, so values far outside (and NaN) never reach
// the integer conversion.
ArenaCameraTable::Shot ArenaCameraTable::select(float index) {
    if (!(index >= 1.0f && index < 19.0f)) return {};
    const int setUp = static_cast<int>(index);
    // Set-up 1 is camera 0 and set-up 10 is camera 9.
    if (setUp <= 10) return scene(setUp - 1);
    switch (setUp) {
    case 11: return riding(Rider::Tank);
    case 12: return riding(Rider::Jet);
    case 13: return riding(Rider::Droid);
    case 17: return riding(Rider::Balloon);
    case 18: return scene(13);
    // Set-up 14 gives index 10, CamDroid1, and 16 gives index 12, CamDroid3.
    default: return scene(setUp - 4);  // 14, 15, 16: the droid cameras
    }
}
