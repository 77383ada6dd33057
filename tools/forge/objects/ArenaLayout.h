// ArenaLayout: the stadium's measures, shared by the parts of the arena
// generator and by the tests that check them. The floor is a running track
// shape along x: a rectangle of 2 * straightHalf by 2 * floorHalfWidth with
// half discs of radius floorHalfWidth at both ends. The long sides carry the
// crowd's tribunes, the ends carry tiered bowls without a crowd.
#pragma once

namespace ArenaLayout {

inline constexpr float straightHalf = 176.0f;   // x of the ends of the straight sides
inline constexpr float floorHalfWidth = 64.0f;  // z of the long sides, radius of the ends
inline constexpr float wallHeight = 3.0f;       // the perimeter wall round the floor
inline constexpr float wallThickness = 2.0f;
inline constexpr float standStart = floorHalfWidth + wallThickness;  // front of the first tier
inline constexpr int tiers = 24;                // one crowd row per tier
inline constexpr float tierRun = 2.5f;          // depth of a tier
inline constexpr float tierRise = 1.5f;         // height of a tier
inline constexpr float standEnd = standStart + tiers * tierRun;

// The crowd's intensity map: one texel per spectator. Each long side holds
// half the columns, one map row per tier (row 0 at the bottom tier).
inline constexpr int mapColumns = 256;
inline constexpr int mapRows = 24;
inline constexpr int columnsPerSide = mapColumns / 2;
inline constexpr float seatPitch = 2 * straightHalf / columnsPerSide;

// Height of the top of tier r (0 = the first tier behind the wall).
inline constexpr float tierTop(int r) { return wallHeight + tierRise * static_cast<float>(r); }

}  // namespace ArenaLayout
