/*
 * Turns a camera track's value into a shot, either one of the scene's named cameras or a ride on a
 * moving object. Scene shots carry an index into the name table, so the order of that table must
 * match the arithmetic in the selection.
 */
#include "ArenaCameras.h"

const std::array<const char*, ArenaCameras::cameraCount> ArenaCameras::cameraNames = {
    "Camera",          "FillerCam01", "FillerCam02", "CamCrowd",   "CamCrowd2",  "CamAbove",  "CamTopToDroids",
    "CamFollowPlanes", "CamFlag",     "CamRLogo",    "CamDroid1",  "CamDroid2",  "CamDroid3", "GroundToSkyCam"};

namespace {

ArenaCameras::Shot scene(int camera) { return {ArenaCameras::Kind::SceneCamera, camera, ArenaCameras::Rider::Tank}; }

ArenaCameras::Shot riding(ArenaCameras::Rider rider) { return {ArenaCameras::Kind::Attached, -1, rider}; }

}  // namespace

// Compared as a float first, so values far outside (and NaN) never reach
// the integer conversion.
ArenaCameras::Shot ArenaCameras::select(float index) {
    // Written as a negated range test because NaN fails both comparisons and so gets the default
    // shot.
    if (!(index >= 1.0f && index < 19.0f)) return {};
    const int setUp = static_cast<int>(index);
    // The fraction is dropped: 10.9 becomes 10 and gives index 9, "CamRLogo".
    if (setUp <= 10) return scene(setUp - 1);
    switch (setUp) {
    case 11: return riding(Rider::Tank);
    case 12: return riding(Rider::Jet);
    case 13: return riding(Rider::Droid);
    case 17: return riding(Rider::Balloon);
    case 18: return scene(13);
    // 14 gives index 10, "CamDroid1", and 16 gives 12, "CamDroid3".
    default: return scene(setUp - 4);  // 14, 15, 16: the droid cameras
    }
}
