/*
 * Sets Zodida's animator triggers and turns collisions and vacuum blowing into events for others
 * to subscribe to. The base class maps a state to its trigger and remembers it. The tub version
 * measures the speed of what strikes her and raises one event for objects and another for the plug
 * gun's glove. It also plays a timed taser show, with sparks that are hidden at the start and
 * again when the time is up.
 */
#include "game/chapters/redlight/compound/zodida_controller.h"

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/object/vp_object.h"
#include "game/render/staging/lightning_storm.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/tools/plug_gun/plug_gun.h"

namespace vp {

const NameHash ZodidaControllerBase::zodida_floatIdle("FloatIdle");
const NameHash ZodidaControllerBase::zodida_speech("Speech");
const NameHash ZodidaControllerBase::zodida_in("In");
const NameHash ZodidaControllerBase::zodida_out("Out");
const NameHash ZodidaControllerBase::zodida_ArenaEntrance("ArenaEntrance");
const NameHash ZodidaControllerBase::zodida_ArenaEntranceSlow("ArenaEntranceSlow");

VP_DESCRIBE(ZodidaControllerBase, VPObjectBehavior) {
  VP_FIELDS(animator);
  VP_OPERATIONS(SetAnimation);
  VP_READOUT("currState", self.CurrState());
}

VP_DESCRIBE(ZodidaControllerCompound, ZodidaControllerBase) {
  VP_FIELDS(hardScrubVel, zodidaAnimator, particlesHand, pariclesBody, lightning, taserLoopSFX,
            taserLoopSFXEnd, OnPlugGunHit);
  VP_OPERATIONS(ZodidaAnimations, ShowTaserNow);
}

VP_DESCRIBE(ZodidaFannyPack, Component) {}

// --- Her states ---

void ZodidaControllerBase::SetAnimation(ZodidaState state) {
  // Indexed by the value of ZodidaState, so the order must match the enum: ArenaEntrance is 4 and
  // picks the fifth entry. A new state needs its trigger at the same place here.
  static const NameHash* const kTriggers[] = {
      &zodida_floatIdle, &zodida_speech,        &zodida_in,
      &zodida_out,       &zodida_ArenaEntrance, &zodida_ArenaEntranceSlow};
  const int index = static_cast<int>(state);
  // Returning before the assignment below leaves currState at the last valid state when the value
  // is out of range.
  if (index < 0 || index >= static_cast<int>(std::size(kTriggers))) return;
  if (animator) animator->SetTrigger(*kTriggers[index]);
  currState = state;
}

// --- In the tub ---

void ZodidaControllerCompound::WhenStarted() { HideSparks(); }

void ZodidaControllerCompound::HideSparks() {
  if (particlesHand) particlesHand->SetActive(false);
  if (pariclesBody) pariclesBody->SetActive(false);
}

void ZodidaControllerCompound::ZodidaAnimations(std::string triggerName) {
  if (zodidaAnimator) zodidaAnimator->SetTrigger(NameHash(triggerName).value);
}

void ZodidaControllerCompound::WhenCollisionEntered(const Collision& collision) {
  if (const Ref<VPObject> object = VPObject::TryGetObjectByCollider(collision.collider)) {
    // The speed it came at: by the time the contact is reported, it has already slowed it.
    Vec3 speed = collision.relativeVelocity;
    if (const Ref<RigidBody> own =
            collision.ownCollider ? collision.ownCollider->GetBody() : nullptr) {
      // With the relative velocity measured from her body, adding her own velocity gives the
      // object's speed in the world. An object at 5 that catches up with her drifting at 1 has a
      // relative speed of 4, which alone would not pass a limit of 4, but 4 + 1 does.
      speed += own->GetVelocity();
    }
    if (object->rb && speed.Length() > hardScrubVel) OnVpObjectHit.Raise(*object);
    // An object that was too slow ends here as well, so the glove test below is reached only by
    // colliders that belong to no VPObject.
    return;
  }
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech) return;
  const Ref<PlugGun> plugGun = mech->ColliderToTool<PlugGun>(collision.collider);
  if (!plugGun) return;
  const Ref<RigidBody> glove = plugGun->GetPlugRB();
  // The glove is judged by its body's velocity at this moment, without the correction used for
  // objects. A speed exactly at the limit raises nothing.
  if (glove && glove->GetVelocity().Length() > hardScrubVel) OnPlugGunHit.Raise();
}

void ZodidaControllerCompound::OnVacuumBlow(ShopVacTool& tool, float distToTool) {
  OnVacBlow.Raise(tool, distToTool);
  ZodidaControllerBase::OnVacuumBlow(tool, distToTool);
}

// --- The taser show ---

void ZodidaControllerCompound::ShowTaserNow(float time) {
  GlobalCoroutineContainer::AddThread(C_Taser(time), this);
}

Routine ZodidaControllerCompound::C_Taser(float time) {
  if (taserLoopSFX) taserLoopSFX->PlayOnSelf();
  if (particlesHand) particlesHand->SetActive(true);
  if (pariclesBody) pariclesBody->SetActive(true);
  if (lightning) {
    lightning->InitiateStorm();
    // The storm gets the same duration and runs as its own thread, so the wait below is counted
    // alongside it and not after it.
    GlobalCoroutineContainer::AddThread(lightning->StartLighting(time), lightning);
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(time, this);
  HideSparks();
  if (taserLoopSFX) taserLoopSFX->Stop();
  if (taserLoopSFXEnd) taserLoopSFXEnd->PlayOnSelf();
  co_yield Wait::NextFrame();
}

}  // namespace vp
