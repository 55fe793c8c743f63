/*
 * Every frame looks for the nearest steep surface within reach of the head, turns its closest
 * point into the sphere's coordinates and eases that point and a fade amount toward their new
 * values before writing them to the material. At touching distance a routine takes over the same
 * two values, drives the fade to full and then moves the player root away from the wall. When no
 * wall is near, the sphere is hidden and the eased values are reset, so the next wall starts
 * afresh.
 */
#include "game/render/camera/fade_out_sphere.h"

#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/game_layers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/mech/player/vp_player.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

using namespace VPMaterialManagerExtensions;

namespace {

const PropertyId kCenterId = "_FadeOutCenter";
const PropertyId kPercentId = "_FadeOutPct";

constexpr LayerMask kWalls = LayerMask::Of(GameLayers::kExteriorFixed);
constexpr float kReach = 0.2f;
// A sine of 0.7 is about 44 degrees above or below the horizontal.
constexpr float kMaxSteepness = 0.7f;  // the sine beyond which a contact is a floor or a ceiling
constexpr float kMaxWallDistance = 1.0f;
constexpr float kMaxAmount = 0.6f;  // until the push takes it to 1
constexpr float kPercentOffset = 0.6f;
constexpr float kSmoothingRate = 5.0f;
constexpr float kTouchDistance = 0.05f;
constexpr float kPushDistance = 0.25f;
constexpr float kFullFadeSeconds = 0.5f;

}  // namespace

VP_DESCRIBE(FadeOutSphere, Component) {
  VP_FIELDS(fadeRenderer);
  VP_OPERATIONS(SetFade);
}

void FadeOutSphere::WhenStarted() {
  if (fadeRenderer) fadeMat = AssignMaterialInstance(fadeRenderer);
}

void FadeOutSphere::SetFade(float pct, Vec4 center) {
  // SetFade can be called before WhenStarted has run, so the material instance is made here if
  // needed.
  if (!fadeMat) fadeMat = AssignMaterialInstance(fadeRenderer);
  SetSharedFloat(fadeMat, kPercentId, pct);
  SetSharedVector(fadeMat, kCenterId, center);
}

bool FadeOutSphere::isValidPosition(Vec3 position) const {
  // Room for one hit is enough, since only the presence of a wall matters.
  std::array<Ref<Collider>, 1> any;
  return Physics::OverlapSphere(position, kReach, any, kWalls) == 0;
}

void FadeOutSphere::EveryFrame() {
  if (!fadeRenderer) return;
  const Vec3 head = VPCameraAccess::Get().GetPosition(true);
  const std::optional<Vec3> wallPoint = FindNearestWallPoint(head);
  if (!wallPoint) {
    Hide();
    return;
  }
  fadeRenderer->GetSceneObject()->SetActive(true);
  Transform& sphere = *fadeRenderer->GetTransform();
  // The sphere must be at the head before the wall point is converted, or the local point would
  // refer to last frame's position.
  sphere.SetPosition(head);
  const Vec3 localPoint = sphere.InverseTransformPoint(*wallPoint);
  const float distance = Distance(*wallPoint, head);
  FadeToward(localPoint, distance);
  if (distance <= kTouchDistance) TryPushBack(head, *wallPoint, localPoint);
}

std::optional<Vec3> FadeOutSphere::FindNearestWallPoint(Vec3 head) {
  const int count = Physics::OverlapSphere(head, kReach, results, kWalls, Triggers::Ignore);
  std::optional<Vec3> nearest;
  float nearestDistance = kMaxWallDistance;
  for (Ref<Collider> collider : std::span(results).first(count)) {
    const Vec3 point = collider->ClosestPoint(head);
    const Vec3 offset = point - head;
    // A point at the head itself has no direction; TryPushBack deals with that case.
    if (Math::Abs(offset.Normalized().y) > kMaxSteepness) continue;
    if (offset.Length() >= nearestDistance) continue;
    nearest = point;
    nearestDistance = offset.Length();
  }
  return nearest;
}

void FadeOutSphere::FadeToward(Vec3 localPoint, float distance) {
  // At 0.1 from the wall the amount is 0.5; at 0.05 it would be 0.75 and is held at 0.6, which
  // leaves the rest to the push.
  const float amount = Math::Min((kReach - distance) / kReach, kMaxAmount);
  // A negative amount means no wall was shown last frame. A step of 1 then takes the new values at
  // once instead of easing from -1.
  const float step = _lastInverseMag < 0.0f ? 1.0f : Time::Delta() * kSmoothingRate;
  _lastInverseMag = Math::Lerp(_lastInverseMag, amount, step);
  _lastClosestPoint = Lerp(_lastClosestPoint, localPoint, step);
  UploadFade();
}

void FadeOutSphere::TryPushBack(Vec3 head, Vec3 wallPoint, Vec3 localPoint) {
  const Transform& root = *VPGlobals::GetPlayer()->playerRoot;
  Vec3 toWall = (wallPoint - head).WithY(0.0f).Normalized();
  // With no horizontal direction to the wall, the player's forward stands in, so the push goes
  // backwards.
  if (toWall == Vec3::Zero()) toWall = root.GetForward().WithY(0.0f).Normalized();
  const Vec3 push = toWall * kPushDistance;
  // One push at a time, and none if the head would still be near a wall after it.
  if (pushRoutine.IsActive() || !isValidPosition(head - push)) return;
  pushRoutine =
      GlobalCoroutineContainer::AddThread(C_PushBack(root.GetPosition() - push, localPoint), this);
}

Routine FadeOutSphere::C_PushBack(Vec3 target, Vec3 localPoint) {
  const float startAmount = _lastInverseMag;
  const auto fadeOut = [this, startAmount, localPoint](float t) {
    _lastInverseMag = Math::Lerp(startAmount, 1.0f, t);
    _lastClosestPoint = Lerp(_lastClosestPoint, localPoint, t);
    UploadFade();
  };
  // The time shrinks with the fade already shown: from 0.6 it takes 0.2 s. Only after full fade
  // does the player jump, so the move is covered.
  co_yield ZoExtensions::zoTween(this, fadeOut, (1.0f - startAmount) * kFullFadeSeconds);
  VPGlobals::GetPlayer()->playerRoot->SetPosition(target);
  Hide();
}

void FadeOutSphere::UploadFade() {
  // The fourth component grows as the fade weakens: 4 at an amount of 0.5, about 2.8 at 0.6.
  SetFade(_lastInverseMag + kPercentOffset,
          Vec4(_lastClosestPoint, 1.0f / (_lastInverseMag * _lastInverseMag)));
}

// Resetting the amount to kNoWall is what makes the next FadeToward snap to its values.
void FadeOutSphere::Hide() {
  fadeRenderer->GetSceneObject()->SetActive(false);
  _lastInverseMag = kNoWall;
  _lastClosestPoint = Vec3::Zero();
}

}  // namespace vp
