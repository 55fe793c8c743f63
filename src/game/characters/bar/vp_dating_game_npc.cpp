/*
 * Keeps a contestant hidden until it is spawned, then grows and spins it into its resting pose,
 * and lets it take a drink. Starting up records the resting scale and rotation that the spawn
 * routine interpolates towards, so it must come before a spawn. The drink search starts a grab
 * routine that stores the drink in `currentDrinkToGrab` and listens for a pull; the pull handler
 * clears it again.
 */
#include "game/characters/bar/vp_dating_game_npc.h"

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/audio_source_loudness.h"
#include "game/characters/bar/vude_npc_emotion_manager.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/body/npc_hand.h"
#include "game/npc/identity/id_tags.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

namespace {

constexpr float kDrinkReach = 4.0f;         // metres around its first hand
constexpr float kSpinStartOffset = 200.0f;  // taken off the quaternion's y component

}  // namespace

VP_DESCRIBE(VPDatingGameNPC, VPNpc) {
  VP_FIELDS(emotionManagerVudeNPC, loudness, talkingParticle, secondsToGrabDrink, layer, myId,
            spawnTime, spawnCurve, shouldScale);
  VP_OPERATIONS(SpawnNPC, LookForDrinkNow, DrinkBeingPulled);
}

void VPDatingGameNPC::WhenStarted() {
  VPNpc::WhenStarted();
  const Ref<Transform> self = GetTransform();
  originalRotation = self->GetLocalRotation();
  // Recorded before the scale is zeroed below; read afterwards it would be zero, and spawning in
  // would grow to nothing.
  initialScale = self->GetLocalScale();
  if (shouldScale) {
    self->SetLocalScale(Vec3::Zero());
    if (myId) myId->GetSceneObject()->SetActive(false);
  }
  if (GetSceneObject()->IsActiveSelf()) GetSceneObject()->SetActive(false);
}

void VPDatingGameNPC::EveryFrame() {
  if (talkingParticle) {
    const bool speaking = dialogueSource && dialogueSource->IsPlaying();
    if (loudness && speaking && !talkingParticle->IsPlaying()) talkingParticle->Play();
    if (!speaking) talkingParticle->Stop();
  }
  // The keys are a shortcut of the headset game. On the flat screen they walk the player.
  if (VPGlobals::I && VPGlobals::I->currentGameMode != VPGameMode::VR) return;
  if (Input::WasKeyPressed(Key::S)) SpawnNPC(true);
  if (Input::WasKeyPressed(Key::D)) SpawnNPC(false);
}

void VPDatingGameNPC::SpawnNPC(bool spawnIn) {
  if (!shouldScale) return;
  GlobalCoroutineContainer::AddThread(SpawnAnimation(spawnTime, spawnIn), this);
}

Routine VPDatingGameNPC::SpawnAnimation(float sec, bool spawnIn) {
  // The quaternion's component itself, not its yaw: the spin starts about 160 degrees off.
  const Quat r0 = Quat::AngleAxis(originalRotation.y - kSpinStartOffset, Vec3::Up());
  Vec3 from = Vec3::Zero();
  Vec3 to = initialScale;
  if (spawnIn) {
    GetSceneObject()->SetActive(true);
  } else {
    if (currentDrinkToGrab) currentDrinkToGrab->DropMe();
    std::swap(from, to);
    if (myId) myId->GetSceneObject()->SetActive(false);
  }
  const Ref<VPDatingGameNPC> self = this;
  co_yield ZoExtensions::zoTween(
      this,
      [self, from, to, r0](float t) {
        const Ref<Transform> body = self->GetTransform();
        // Unclamped, so the curve may overshoot: a value of 1.1 while spawning in gives 1.1 times
        // the resting scale.
        body->SetLocalScale(LerpUnclamped(from, to, self->spawnCurve.Evaluate(t)));
        // A component-wise blend of two rotations is in general shorter than unit length, hence
        // the normalizing.
        body->SetLocalRotation(Lerp(r0, self->originalRotation, t).Normalized());
      },
      sec);
  // The tag appears once the growth is over; on the way out it was hidden before the shrinking
  // began.
  if (spawnIn && myId) myId->GetSceneObject()->SetActive(true);
  GetTransform()->SetRotation(originalRotation);
  VPParticleManager::PlayParticle(this, ParticleTypes::GlitchDestroy,
                                  GetTransform()->GetPosition());
}

void VPDatingGameNPC::LookForDrinkNow() {
  if (currentDrinkToGrab) return;
  // Refilled with 15 null entries, so no collider from an earlier search is left in the buffer.
  possibleGrabColliders.assign(kDrinkSearchSize, nullptr);
  if (hands.empty() || !hands.front()) {
    Log::Info("{} is trying To grab with no hand", EnumName(identity));
    return;
  }
  const int found =
      Physics::OverlapSphere(hands.front()->GetTransform()->GetPosition(), kDrinkReach,
                             possibleGrabColliders, layer, Triggers::Ignore);
  for (int i = 0; i < found; ++i) {
    const Ref<Collider> hit = possibleGrabColliders[i];
    if (!hit) continue;
    const Ref<VPObject> drink = VPObject::TryGetObjectByCollider(hit);
    if (!drink) continue;
    // The first collider that belongs to an object decides. If that object is already held, the
    // search ends without looking at later hits.
    if (drink->GetNumGrabbers() == 0) {
      GlobalCoroutineContainer::AddThread(DrinkToHand(secondsToGrabDrink, drink), this);
    }
    return;
  }
}

// The grab comes in the first step, whatever time is passed. There must be a first hand, which
// `LookForDrinkNow` checks before it starts this.
Routine VPDatingGameNPC::DrinkToHand(float /*timeAnim*/, Ref<VPObject> vpO) {
  currentDrinkToGrab = vpO;
  vpO->onBeingPulled.Add(*this, &VPDatingGameNPC::DrinkBeingPulled);
  hands.front()->Grab(*vpO, true);
  co_yield Wait::NextFrame();
}

void VPDatingGameNPC::DrinkBeingPulled() {
  if (!currentDrinkToGrab) return;
  currentDrinkToGrab->DropMe();
  currentDrinkToGrab->onBeingPulled.Remove(*this, &VPDatingGameNPC::DrinkBeingPulled);
  // Cleared last, because the two calls above still need it. A null value lets `LookForDrinkNow`
  // search again.
  currentDrinkToGrab = nullptr;
}

}  // namespace vp
