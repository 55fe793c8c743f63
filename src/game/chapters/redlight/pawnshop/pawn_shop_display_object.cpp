/*
 * Moves one shop item back to its home pose by script instead of physics. InitializeReset records
 * the start pose and makes the body kinematic, TickReset places the item between start and home,
 * and OnResetComplete returns it to physics. IndividualReset runs all three stages in a routine of
 * its own, while a collective return drives them from outside.
 */
#include "game/chapters/redlight/pawnshop/pawn_shop_display_object.h"

#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(PawnShopDisplayObject, Component) { VP_READOUT("isResetting", self.IsResetting()); }

namespace {

/// Closer than this to home, an item is not moved by a collective return.
constexpr float kAtHome = 0.1f;  // metres

}  // namespace

void PawnShopDisplayObject::Init(Ref<VPObject> object, Curve yCurve) {
  _object = object;
  _yCurve = std::move(yCurve);
  _homePos = GetTransform()->GetPosition();
  _homeRot = GetTransform()->GetRotation();
}

// Even when the answer is false the item has been dropped and frozen, so OnResetComplete must
// still follow.
bool PawnShopDisplayObject::InitializeReset(bool randomOffset) {
  const Ref<Transform> transform = GetTransform();
  _resetStartPos = transform->GetPosition();
  _resetStartRot = transform->GetRotation();
  const bool needsReset = Distance(_resetStartPos, _homePos) > kAtHome && !_isResetting;
  _isResetting = true;
  if (_object) {
    _object->DropMe();
    if (_object->rb) _object->rb->SetKinematic(true);
  }
  _tOffset = randomOffset ? Random::Range(-1.0f, 0.0f) : 0.0f;
  return needsReset;
}

void PawnShopDisplayObject::TickReset(float t) {
  // An offset of -0.4 holds the item still until t is 0.4 and lands it at 1.4; with offsets down
  // to -1, a staggered return needs t to reach 2.
  const float s = Math::Clamp01(_tOffset + t);
  const Vec3 flat = LerpUnclamped(_resetStartPos, _homePos, s);
  const float height = Math::LerpUnclamped(_resetStartPos.y, _homePos.y, _yCurve.Evaluate(s));
  const Ref<Transform> transform = GetTransform();
  transform->SetPosition(Vec3(flat.x, height, flat.z));
  transform->SetRotation(Lerp(_resetStartRot, _homeRot, s));
}

void PawnShopDisplayObject::OnResetComplete() {
  _isResetting = false;
  if (!_object || !_object->rb) return;
  _object->rb->SetKinematic(false);
  _object->rb->Sleep();
}

void PawnShopDisplayObject::IndividualReset(float seconds) {
  if (_isResetting) return;
  InitializeReset(false);
  GlobalCoroutineContainer::AddThread(C_IndividualReset(seconds), this);
}

Routine PawnShopDisplayObject::C_IndividualReset(float seconds) {
  for (float timer = 0.0f; timer < seconds;) {
    // Advancing before the tick makes the last t at least 1, which the clamp turns into exactly
    // home.
    timer += Time::Delta();
    TickReset(timer / seconds);
    co_yield Wait::NextFrame();
  }
  OnResetComplete();
}

}  // namespace vp
