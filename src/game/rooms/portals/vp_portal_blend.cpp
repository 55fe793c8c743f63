/*
 * Works out how near the camera is to a portal and how the environments of its two rooms mix
 * there. CacheInternalVars prepares each side's settings, and the other methods combine them with
 * the camera position that DoUpdate left in portal space. GetConeFactor weighs the place and the
 * two look factors the direction; GetProximity uses the first, GetRoomBlendAmount all three.
 * Results are kept until PreUpdate clears them.
 */
#include "engine/base/log.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/portals/vp_portal.h"
#include "game/rooms/vp_room.h"

namespace vp {
namespace {

/// Degrees that the vertical look factor falls off over at the least.
constexpr float kMinVerticalFalloff = 0.00005f;

float Squared(float value) { return value * value; }

// Degrees from the across axis: straight along gives 90, equal parts of both give 45.
float HeadingOf(float across, float along) { return Math::Atan2(along, across) * Math::kRadToDeg; }

/// 1 up to `inner`, falling to 0 at `outer`.
float FallOff(float offset, float inner, float outer) {
  // Both differences are negative during the fall: from 1 to 2, an offset of 1.5 gives -0.5 / -1 =
  // 0.5.
  const float factor = (offset - outer) / (inner - outer);
  return offset == 0.0f || std::isnan(factor) ? 1.0f : Math::Clamp01(factor);
}

/// Degrees from the view to the nearer edge of the opening; 0 while it points between them.
float DegreesOffOpening(float view, float edge0, float edge1) {
  // Works with the edges in either order: between 135 and 45, a view of 90 gives 0.5 and counts as
  // inside, while 30 gives 1.17 and is 15 degrees off.
  const float fraction = (view - edge0) / (edge1 - edge0);
  if (fraction >= 0.0f && fraction <= 1.0f) return 0.0f;
  return Math::Min(Math::Abs(Math::DeltaAngle(edge0, view)),
                   Math::Abs(Math::DeltaAngle(edge1, view)));
}

}  // namespace

void VPPortal::CacheInternalVars() {
  const auto tanHalf = [](float degrees) { return Math::Tan(degrees * Math::kDegToRad * 0.5f); };
  // The blend distance is negative when the full distance is the shorter: 0.5 and 1.5 give -1, and
  // the formulas that use it rely on that sign. The start must be neither 0 nor equal to the full
  // distance, or a reciprocal is not finite.
  sideA = {.lightStart = lightStartA,
           .invLightStart = 1.0f / lightStartA,
           .lightFull = lightFullA,
           .invLightBlendDist = 1.0f / (lightFullA - lightStartA),
           .tanHalfMinAngle = tanHalf(minAngleA),
           .tanHalfMaxAngle = tanHalf(maxAngleA),
           .vertAngleMult = vertAngleMultA,
           .lookAwayPow = lookAwayPowA};
  sideB = {.lightStart = lightStartB,
           .invLightStart = 1.0f / lightStartB,
           .lightFull = lightFullB,
           .invLightBlendDist = 1.0f / (lightFullB - lightStartB),
           .tanHalfMinAngle = tanHalf(minAngleB),
           .tanHalfMaxAngle = tanHalf(maxAngleB),
           .vertAngleMult = vertAngleMultB,
           .lookAwayPow = lookAwayPowB};
}

// The second case keeps the area valid for the room the camera came from, after it has crossed the
// plane but before localPlayerRoom changes.
bool VPPortal::WithinArea(Ref<VPRoom> fromRoom) const {
  return playerWithinArea &&
         (onBSide == (fromRoom == roomB) ||
          (wasSideAlignedInArea && fromRoom == VPRoomManager::GetInstance()->localPlayerRoom));
}

/// 1 in front of the opening, or anywhere in the inner cone, and 0 outside the outer cone.
float VPPortal::GetConeFactor(bool toInnerCone) const {
  const BlendSide& side = GetCameraSide();
  const float outer = absLocalPlayerPos.z * side.tanHalfMaxAngle;
  const float inner = toInnerCone ? absLocalPlayerPos.z * side.tanHalfMinAngle : 0.0f;
  // A product, so being outside on one axis gives 0, and halfway out on both gives 0.25.
  return FallOff(absLocalPlayerPos.x, extents.x + inner, extents.x + outer) *
         FallOff(absLocalPlayerPos.y, extents.y + inner * side.vertAngleMult,
                 extents.y + outer * side.vertAngleMult);
}

float VPPortal::GetProximity(bool proxToInnerVolume) {
  std::optional<float>& cached = proxToInnerVolume ? proxToInner : proxFull;
  if (cached) return *cached;
  if (localPlayerPos.z < -sideB.lightStart || localPlayerPos.z > sideA.lightStart) {
    // Beyond the light distances both kinds are 0, so both caches are filled at once.
    proxToInner = proxFull = 0.0f;
    return 0.0f;
  }
  const BlendSide& side = GetCameraSide();
  const float depth = absLocalPlayerPos.z;
  // With distances 0.5 and 1.5, a depth of 1 gives (0.5 - 1) * -1 = 0.5 for the inner volume; the
  // full one measures from the plane itself.
  const float remoteness = proxToInnerVolume ? (side.lightFull - depth) * side.invLightBlendDist
                                             : depth * side.invLightStart;
  const float closeness = GetConeFactor(proxToInnerVolume) * (1.0f - Math::Clamp01(remoteness));
  // Rises quickly at first and levels off near 1: a closeness of 0.5 becomes 0.75.
  cached = 1.0f - Squared(1.0f - closeness);
  return *cached;
}

/// 1 while the camera faces the opening from side to side, 0 with its back to it.
float VPPortal::GetHorizontalLookFactor() const {
  const float left = HeadingOf(-extents.x - localPlayerPos.x, -localPlayerPos.z);
  const float rightEdge = HeadingOf(extents.x - localPlayerPos.x, -localPlayerPos.z);
  const float view = HeadingOf(localPlayerForward.x, localPlayerForward.z);
  // Half the angle outside the opening. With edges at 135 and 45 that is 135, which a view of -90,
  // directly away, reaches exactly.
  const float falloff = (360.0f - Math::Abs(Math::DeltaAngle(left, rightEdge))) * 0.5f;
  return 1.0f - Math::Clamp01(DegreesOffOpening(view, left, rightEdge) / falloff);
}

/// The same for pitch, whichever way the camera is turned.
float VPPortal::GetVerticalLookFactor() const {
  const float top = HeadingOf(extents.y - localPlayerPos.y, -localPlayerPos.z);
  const float bottom = HeadingOf(-extents.y - localPlayerPos.y, -localPlayerPos.z);
  // Only the size of the level part counts, and the next line points it at the opening, so turning
  // round does not change the pitch.
  const float level = Math::Max(Math::Abs(localPlayerForward.x), Math::Abs(localPlayerForward.z));
  const float view = HeadingOf(localPlayerForward.y, Math::Sign(-localPlayerPos.z) * level);
  const float falloff = (180.0f - Math::Abs(Math::DeltaAngle(top, bottom))) * 0.5f;
  // The minimum prevents a division by 0 when the edges are 180 degrees apart.
  return 1.0f - Math::Clamp01(DegreesOffOpening(view, top, bottom) /
                              Math::Max(falloff, kMinVerticalFalloff));
}

float VPPortal::GetRoomBlendAmount() {
  if (blendAmt) return *blendAmt;
  const float z = localPlayerPos.z;
  if (z < -sideB.lightStart) return 1.0f;
  if (z > sideA.lightStart) return 0.0f;

  const BlendSide& side = GetCameraSide();
  const float cone = GetConeFactor(true);
  const float nearness = Squared(1.0f - Math::Clamp01(absLocalPlayerPos.z * side.invLightStart));

  // How much the camera faces room A. In the opening itself only its direction counts.
  const float facingOpening = GetHorizontalLookFactor() * GetVerticalLookFactor();
  // From side B, facing the opening means facing room A; from side A it means facing room B.
  float facingA = onBSide ? facingOpening : 1.0f - facingOpening;
  facingA += cone * nearness * (localPlayerForward.z * 0.5f + 0.5f - facingA);
  facingA = Math::Clamp01(facingA);
  // Falls from lookAwayPow at the light distance to 1 at the plane: 5 with a nearness of 0.25
  // gives 4.
  const float power = side.lookAwayPow - (side.lookAwayPow - 1.0f) * nearness;
  facingA = onBSide ? Math::Pow(facingA, power) : 1.0f - Math::Pow(1.0f - facingA, power);

  // Facing B, its share grows from 0 to 1 as the camera nears from side A; facing A, it drops from
  // 1 to 0 as the camera nears from side B. At the plane they are 1 and 0, so direction alone
  // decides.
  const float whenFacingB = Math::Clamp01((z - sideA.lightStart) * sideA.invLightBlendDist);
  const float whenFacingA = 1.0f - Math::Clamp01((-z - sideB.lightStart) * sideB.invLightBlendDist);
  // Outside the cone, the room on the camera's side takes all.
  blendAmt = Math::Lerp(onBSide ? 1.0f : 0.0f, Math::Lerp(whenFacingB, whenFacingA, facingA), cone);
  return *blendAmt;
}

// The two answers add up to 1: if room B's share is 0.3, room A gets 0.3 and room B 0.7.
float VPPortal::GetOtherRoomBlendAmount(const VPRoom& currentRoom) {
  if (roomA == &currentRoom) return GetRoomBlendAmount();
  if (roomB == &currentRoom) return 1.0f - GetRoomBlendAmount();
  Log::Error("Portal is not connected to room {}", currentRoom.GetName());
  return -1.0f;
}

}  // namespace vp
