/*
 * Makes a duck hop by moving its mesh pivot each frame, and runs its escape when it is grabbed. A
 * grab puts the brain into Idle and starts a routine that waits, drops the duck, glides it home
 * and only then sets it wandering: 0.75 s in the hand and 0.75 s in the air. The hop moves the
 * pivot and the glide the object itself.
 */
#include "game/npc/crowd/baby_duck_controller.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/tweens.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/crowd/generic_npc_brain.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/objects/object/vp_object.h"
#include "game/story/looping/base_looping_sequence.h"

namespace vp {
namespace {

constexpr float kEscapeTime = 0.75f;  // seconds in the hand, and again on the way home

}  // namespace

VP_DESCRIBE(BabyDuckController, Component) {
  VP_FIELDS(duck1, home, jumpHeight, jumpSpeed, duckloop);
  VP_OPERATIONS(WasGrabbed);
}

void BabyDuckController::WhenStarted() {
  vpDuck1 = duck1->FindInChildren<VPObject>();
  brainDuck1 = duck1->FindInChildren<GenericNPCBrain>();
}

void BabyDuckController::AfterFrame() {
  JumpLoop(*duck1->locomotion->GetMeshPivot(), jumpHeight, jumpSpeed, vpDuck1->isGrabbed, false);
}

void BabyDuckController::JumpLoop(Transform& trans, float amp, float frequency, bool isGrabed,
                                  bool isOther) {
  if (isGrabed) return;
  const float phase = Time::Now() * frequency;
  // The absolute value turns each half wave into one hop, so a frequency of 2 gives a hop about
  // every 1.57 s. The height never goes below zero.
  const float wave = isOther ? std::cos(phase) : std::sin(phase);
  trans.SetLocalPosition(trans.GetLocalPosition().WithY(Math::Abs(wave * amp)));
}

void BabyDuckController::WasGrabbed(int whicDuck) {
  if (duckloop) duckloop->OnGrabBarkEvent();
  if (whicDuck != 1) return;
  brainDuck1->SetImmediateState(GenericNPCState::Idle);
  GlobalCoroutineContainer::AddThread(DropAfterOneSecond(vpDuck1, brainDuck1, kEscapeTime), this);
}

Routine BabyDuckController::DropAfterOneSecond(Ref<VPObject> vpDuck, Ref<GenericNPCBrain> duckbrain,
                                               float sec) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(sec, this);
  vpDuck->DropMe();
  const Ref<Transform> duck = vpDuck->GetTransform();
  // The start is fixed at the moment of the drop, while home is read at each step, so the glide
  // still ends at a home that has moved.
  const auto glide = [this, duck, from = duck->GetPosition()](float t) {
    duck->SetPosition(Lerp(from, home->GetPosition(), t));
  };
  co_yield ZoExtensions::zoTween(this, glide, sec);
  duckbrain->SetImmediateState(GenericNPCState::Wander);
}

}  // namespace vp
