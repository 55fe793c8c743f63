#pragma once

/// The layers that the game's logic knows by number. The project file names them, and says which
/// of them collide.
namespace vp::GameLayers {

inline constexpr int kInteriorTrigger = 8;
inline constexpr int kExteriorDynamic = 9;
inline constexpr int kExteriorFixed = 10;
inline constexpr int kMechWalkable = 11;  ///< Also holds the triggers that the mech sets off.
inline constexpr int kMech = 12;
inline constexpr int kMechTool = 13;
inline constexpr int kScrunchReturn = 15;
inline constexpr int kHands = 17;
inline constexpr int kDataBody = 18;
inline constexpr int kInteriorHands = 19;
inline constexpr int kInteriorFixed = 21;
inline constexpr int kInteriorDataBody = 22;
inline constexpr int kInteriorDynamic = 23;
inline constexpr int kNoCollision = 24;
inline constexpr int kInteriorOccupant = 29;

}  // namespace vp::GameLayers
