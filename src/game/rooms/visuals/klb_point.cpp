/*
 * Scores how much a light point matters to the camera, and scales its intensity and range.
 * GetVisibility asks ReachTowards for two points that the light can reach, one towards the camera
 * and one along the view, and judges them by their place relative to the camera. The range that
 * LerpValues sets goes into the next score worked out.
 */
#include "game/rooms/visuals/klb_point.h"

#include "engine/scene/prelude.h"
#include "game/rooms/manager/vp_room_manager.h"

namespace vp {
namespace {

constexpr float kBleedRanges = 3.0f;  // how many times its range a light still matters
constexpr float kScoreBehindCamera = 1e7f;

}  // namespace

VP_DESCRIBE(KLB_Point, Component) {
  VP_FIELDS(AttachedToSpace, intensity, range, spotAngle, penumbra, penumbraOffset, dontLerpValues,
            noAttenuation, LightPriority, DebugLightScoring, VisualizeBleedRange);
  VP_OPERATIONS(LerpValues);
}

void KLB_Point::LerpValues(float t) {
  if (dontLerpValues) return;
  // Later calls scale the stored start values, so passing 0.5 and then 1 gives back the full
  // light.
  if (!std::exchange(startValuesInitialized, true)) {
    startIntensity = intensity;
    startRange = range;
  }
  intensity = startIntensity * t;
  range = startRange * t;
}

float KLB_Point::GetVisibility() {
  if (lastCalculatedFrame == Time::FrameCount()) return lastCalculatedScore;
  if (noAttenuation) return 0.0f;
  const VPRoomManager& rooms = *VPRoomManager::GetInstance();
  const Vec3 camera = rooms.GetCamPosForSpace(AttachedToSpace);
  const Vec3 view = rooms.GetCamForwardForSpace(AttachedToSpace);
  const Vec3 toCamera = camera - GetTransform()->GetPosition();
  const float reach = kBleedRanges * range;

  const Vec3 fromNearest = camera - ReachTowards(toCamera, Math::Min(toCamera.Length(), reach));
  const Vec3 fromFurthestAhead = camera - ReachTowards(view, reach);
  // Positive only when both points lie behind the camera; a light behind it that still shines
  // ahead does not count as behind.
  const float behind = Math::Min(Dot(fromNearest, view), Dot(fromFurthestAhead, view));
  lastCalculatedFrame = Time::FrameCount();
  lastCalculatedScore =
      Math::Lerp(fromNearest.Length(), kScoreBehindCamera, behind) + LightPriority;
  return lastCalculatedScore;
}

/// The point that far along the direction, turned into the cone and drawn in by how far it turned.
Vec3 KLB_Point::ReachTowards(Vec3 direction, float distance) const {
  const Vec3 axis = GetTransform()->GetForward();
  // A cone of 100 degrees and a direction 80 off the axis leave 30 in excess, and a share of
  // (0.866 - 0.5) * 2 = 0.73. From 60 degrees of excess on, the share is 0 and the point is the
  // light itself.
  const float excess = Math::Max(Angle(axis, direction) - spotAngle * 0.5f, 0.0f);
  const float share = Math::Clamp01((Math::Cos(excess * Math::kDegToRad) - 0.5f) * 2.0f);
  const Vec3 inCone = Quat::AngleAxis(-excess, Cross(axis, direction)) * direction;
  return GetTransform()->GetPosition() + inCone.Normalized() * (distance * share);
}

}  // namespace vp
