#include "game/core/components/aiming/billboards.h"

#include "engine/render/camera.h"
#include "engine/scene/prelude.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

/// False while there is no main camera to fill an empty `cached` with.
/// The main camera is kept, and taken again once another camera draws the view, as at a desk, where
/// the view goes from the small body's camera to the one behind the mech and back: a board that
/// faced the first would be seen edge on or from behind.
bool CacheMainCamera(Ref<Transform>& cached) {
  if (const Ref<Camera> camera = Camera::GetMain()) cached = camera->GetTransform();
  return cached != nullptr;
}

}  // namespace

VP_DESCRIBE(AimAtConstraint, Component) { VP_FIELDS(_target); }

void AimAtConstraint::AfterFrame() {
  GetTransform()->SetUp(_target->GetPosition() - GetTransform()->GetPosition());
}

VP_DESCRIBE(Billboard, Component) {}

void Billboard::EveryFrame() {
  if (!CacheMainCamera(_cachedCameraTransform)) return;
  GetTransform()->LookAt(_cachedCameraTransform->GetPosition());
}

VP_DESCRIBE(BillboardOnY, Component) { VP_FIELDS(direction); }

void BillboardOnY::EveryFrame() {
  if (!CacheMainCamera(_cachedCameraTransform)) return;
  Look((_cachedCameraTransform->GetPosition() - GetTransform()->GetPosition()).WithY(0.0f));
}

void BillboardOnY::Look(Vec3 toCamera) {
  switch (direction) {
    case Direction::right:
      return GetTransform()->SetRight(toCamera);
    case Direction::forward:
      return GetTransform()->SetForward(toCamera);
    case Direction::up:
      return GetTransform()->SetUp(toCamera);
    case Direction::backwards:
      return GetTransform()->SetForward(-toCamera);
  }
}

VP_DESCRIBE(BillboardToPlayer, Component) {
  VP_FIELDS(beforeOffsetFromPlayer, lookAtDripHeadWhenMoving);
}

Vec3 BillboardToPlayer::GetPlayerHeadPos() const {
  return VPGlobals::GetCameraAccess().GetPosition(beforeOffsetFromPlayer);
}

void BillboardToPlayer::EveryFrame() {
  Vec3 head = GetPlayerHeadPos();
  if (lookAtDripHeadWhenMoving) {
    dripHead = VPGlobals::GetCameraAccess().GetDataBodyHeadTransform()->GetPosition();
    const DataBodyLocomotion& body = *VPGlobals::GetPlayer()->dataLocomotion;
    if (body.GetLastMovementInput() != Vec3::Zero() || body.IsTeleporting()) return;
    head = dripHead;
  }
  GetTransform()->SetForward(GetTransform()->GetPosition() - head);
}

VP_DESCRIBE(GenericEye, Component) { VP_FIELDS(pupil, initialpupil); }

Quat GenericEye::getRotationTowardsClamped(const Transform& ref, Vec3 target, float limit) {
  const Vec3 toTarget = (target - ref.GetPosition()).WithY(0.0f);
  const float angle = SignedAngle(toTarget, ref.GetForward().WithY(0.0f), Vec3::Up());
  return Quat::AngleAxis(-Math::Clamp(angle, -limit, limit), Vec3::Up()) * ref.GetRotation();
}

void GenericEye::EveryFrame() {
  LookAtPlayer();
  RenderEyes();
}

void GenericEye::LookAtPlayer() {
  constexpr float kMaxTurn = 15.0f;  // degrees
  const Vec3 player = VPGlobals::GetPlayer()->dataBodyRoot->GetPosition();
  targetEyeRot = getRotationTowardsClamped(*initialpupil, player, kMaxTurn);
}

void GenericEye::RenderEyes() {
  constexpr float kTurnRate = 10.0f;
  pupil->SetRotation(Lerp(pupil->GetRotation(), targetEyeRot, Time::Delta() * kTurnRate));
}

}  // namespace vp
