/*
 * Moves a shop's gate after the requested lock state, and sends display goods that enter the
 * doorway back. A state change switches the collider at once and starts a gate coroutine, which
 * reads the request anew each frame and so can turn round midway. The doorway reacts only after
 * `Initialize`, which subscribes to the trigger. The force field's flash has a routine of its own,
 * independent of the gate.
 */
#include "game/objects/doors/pawn_shop_door.h"

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/redlight/pawnshop/pawn_shop_display_object.h"
#include "game/core/components/contacts/on_trigger_enter_exit_helper.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/render/particles/vp_particle_manager.h"

namespace vp {
namespace {

constexpr float kFlashSeconds = 0.3f;

}  // namespace

VP_DESCRIBE(PawnShopDoor, Component) {
  VP_FIELDS(_pawnShopDoorCollider, _pawnShopGate, _doorTrigger, _doorForceField, _resetDuration,
            _openSfx, _closeSfx);
  VP_OPERATIONS(Initialize, SetDoorState);
}

void PawnShopDoor::Initialize() {
  _doorTrigger->OnTriggerEnterEvent.AddUnique(*this, &PawnShopDoor::OnDoorwayEntered);
  _doorForceField->SetActive(false);
}

void PawnShopDoor::SetDoorState(bool isLocked) {
  _shouldBeLocked = isLocked;
  _pawnShopDoorCollider->SetActive(isLocked);
  // A running movement picks up the new request by itself, so neither a second routine nor a sound
  // is started.
  if (_shouldBeLocked == _isCurrentlyLocked || _doorLockRoutine.IsActive()) return;
  if (const auto sound = isLocked ? _closeSfx : _openSfx) sound->PlayOnSelf();
  _doorLockRoutine = GlobalCoroutineContainer::AddThread(C_MoveGate(), this);
}

Routine PawnShopDoor::C_MoveGate() {
  _pawnShopGate->GetSceneObject()->SetActive(true);
  do {
    // Only the scale is clamped. The amount may overshoot a little, as from 0.99 to 1.01 in a
    // frame of 0.02 seconds, and the next movement starts from there.
    _gateLockAmount += _shouldBeLocked ? Time::Delta() : -Time::Delta();
    _pawnShopGate->SetLocalScale({Math::Clamp01(_gateLockAmount), 1.0f, 1.0f});
    co_yield Wait::NextFrame();
  } while (_shouldBeLocked ? _gateLockAmount < 1.0f : _gateLockAmount > 0.0f);
  _isCurrentlyLocked = _shouldBeLocked;
  // An open gate is switched off, not just scaled to zero width.
  _pawnShopGate->GetSceneObject()->SetActive(_isCurrentlyLocked);
}

void PawnShopDoor::OnDoorwayEntered(Collider& other) {
  const Ref<RigidBody> body = other.GetBody();
  const auto goods = body ? body->FindComponent<PawnShopDisplayObject>() : nullptr;
  if (!goods) return;
  goods->IndividualReset(_resetDuration);
  VPParticleManager::PlayParticle(this, ParticleTypes::ShieldRings,
                                  goods->GetTransform()->GetPosition(),
                                  _doorForceField->GetTransform()->GetRotation());
  // Goods that arrive during a flash start it afresh. Without the stop, the earlier routine would
  // switch the field off too soon.
  _forceFieldRoutine.StopIfActive();
  _forceFieldRoutine = GlobalCoroutineContainer::AddThread(C_FlashForceField(), this);
}

Routine PawnShopDoor::C_FlashForceField() {
  _doorForceField->SetActive(true);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kFlashSeconds, this);
  _doorForceField->SetActive(false);
}

}  // namespace vp
