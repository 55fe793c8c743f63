/*
 * Turns food that comes near a mouth into bites. The base class measures from the bite point to
 * the player's head while the food is held, and to the open puppet mouth on every frame, then
 * calls the subclass's Bite as the food comes within reach. The subclass plays the effects,
 * changes the visible stage and, on the last bite, makes the object vanish. Both subclasses share
 * the bittenRecently flag: a bite sets it, and a delayed routine clears it.
 */
#include "game/objects/behaviors/edible_objects.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/tools/puppet/puppet_tool.h"

namespace vp {
namespace {

constexpr float kBiteCooldown = 0.1f;
constexpr float kPuppetReach = 0.5f;

// Either may be null. A mesh is switched by its whole scene object, not by the renderer alone.
void ShowLook(Ref<MeshRenderer> mesh, Ref<SceneObject> object, bool show) {
  if (mesh) mesh->GetSceneObject()->SetActive(show);
  if (object) object->SetActive(show);
}

/// Empty unless the mech has the puppet out, with its mouth wide open.
Ref<Transform> FindOpenPuppetMouth() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  const Ref<PuppetTool> puppet = mech ? mech->puppetTool : nullptr;
  // Exactly half open still counts as closed.
  const bool isOpen = puppet && puppet->isEquipped && puppet->GetOpennessPercent() > 0.5f;
  return isOpen ? puppet->GetInnerMouthLocator() : nullptr;
}

}  // namespace

VP_DESCRIBE(EdibleBehavior, VPObjectBehavior) {
  VP_FIELDS(playerEatingRadius, canBeEatenByPuppet, biteSound, particleToEat, optionalBitePoint);
}

void EdibleBehavior::WhenWoken() {
  bitePointTransform = optionalBitePoint ? optionalBitePoint : GetTransform();
}

void EdibleBehavior::OnGrabUpdate() {
  ApproachMouth(*VPGlobals::GetCameraAccess().GetDataBodyHeadTransform(), playerEatingRadius);
}

void EdibleBehavior::EveryFrame() {
  // The puppet bites only food outside the mech; food inside can still be eaten at the head.
  if (!canBeEatenByPuppet || !baseObj || baseObj->isInside) return;
  if (const Ref<Transform> mouth = FindOpenPuppetMouth()) ApproachMouth(*mouth, kPuppetReach);
}

void EdibleBehavior::ApproachMouth(const Transform& mouth, float reach) {
  const bool isInReach = Distance(bitePointTransform->GetPosition(), mouth.GetPosition()) < reach;
  // Biting still holds the previous call's answer here, so only the step into reach bites. With a
  // reach of 0.2, distances of 0.25, 0.15 and 0.1 give one bite, at 0.15.
  if (isInReach && !biting) Bite();
  biting = isInReach;
}

void EdibleBehavior::PlayBiteEffects() {
  if (biteSound) biteSound->PlayOnSelf();
  VPParticleManager::PlayParticle(this, particleToEat, GetTransform(),
                                  baseObj->isInside ? VPSpaces::MechInterior : VPSpaces::World);
}

void EdibleBehavior::StartBiteCooldown() {
  // EdibleObject calls this after Vanish on its last bite, so the wait is run by the global
  // container and not by the object, which is inactive by then.
  GlobalCoroutineContainer::AddThread(ReEnableBiteOnDelay(kBiteCooldown), this);
}

Routine EdibleBehavior::ReEnableBiteOnDelay(float seconds) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(seconds, this);
  bittenRecently = false;
}

void EdibleBehavior::Vanish() {
  baseObj->DropMe();
  GetSceneObject()->SetActive(false);
}

VP_DESCRIBE(EdibleObject, EdibleBehavior) {
  VP_FIELDS(startMesh, startObject, bitMesh, bitObject);
  VP_OPERATIONS(DoBite);
}

void EdibleObject::WhenWoken() {
  if (!startMesh && !startObject) {
    Log::Error(
        "Both startMesh and startObject are null. At least one of these needs to be assigned");
  }
  if (!bitMesh && !bitObject) {
    Log::Error("Both bitMesh and bitObject are null. At least one of these needs to be assigned");
  }
  // The errors above only report. Setup goes on, because ApproachMouth dereferences the bite point
  // that the base sets.
  EdibleBehavior::WhenWoken();
}

void EdibleObject::DoBite() {
  // Tests and sets the flag in one step, so a second call during the cooldown has no effect at
  // all.
  if (std::exchange(bittenRecently, true)) return;
  PlayBiteEffects();
  const bool isLastBite = std::exchange(bit, true);
  if (isLastBite) Vanish();
  ShowLook(startMesh, startObject, isLastBite);
  ShowLook(bitMesh, bitObject, true);
  StartBiteCooldown();
}

VP_DESCRIBE(MultipleBiteEdibleObject, EdibleBehavior) {
  VP_FIELDS(biteVisuals);
  VP_OPERATIONS(TryDoBite, IncreaseBiteLevel, SetCurrentBiteLevel, ResetBiteLevel);
}

void MultipleBiteEdibleObject::WhenWoken() {
  EdibleBehavior::WhenWoken();
  ResetBiteLevel();
}

void MultipleBiteEdibleObject::TryDoBite() {
  // The order matters: during the cooldown IncreaseBiteLevel is not reached, so no stage is lost.
  if (std::exchange(bittenRecently, true) || !IncreaseBiteLevel()) return;
  Vanish();
  ResetBiteLevel();
}

bool MultipleBiteEdibleObject::IncreaseBiteLevel() {
  PlayBiteEffects();
  StartBiteCooldown();
  // With three visuals, the first bite shows stage 1 and the second reaches stage 2, the last, so
  // two bites finish the food.
  return SetCurrentBiteLevel(currentBite + 1);
}

bool MultipleBiteEdibleObject::SetCurrentBiteLevel(int stage) {
  currentBite = stage;
  for (int i = 0; i < std::ssize(biteVisuals); ++i) {
    if (biteVisuals[i]) {
      biteVisuals[i]->SetActive(i == stage);
    } else {
      // An empty slot still counts as a stage; it just shows nothing.
      Log::Error("[{}] Bite visual stage {} null", GetName(), i);
    }
  }
  return stage == std::ssize(biteVisuals) - 1;
}

}  // namespace vp
