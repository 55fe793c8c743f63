/*
 * Runs the Tresk's wake, damage and death, along with the helpers that move its root and report
 * the mech. Its attack zones and hitters stay off from the start until WakeUp. Damage passes
 * through the base and then lowers the root by way of MoveDownRootTresk, while the zones only
 * raise events for others to act on. Death turns off the brain, navigator and leg controllers,
 * then lets the root mesh fall for a moment.
 */
#include "game/enemies/sculptures/body/tresk_sculpture.h"

#include "engine/behaviour/behavior_tree_component.h"
#include "engine/content/describe.h"
#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/logging/wren_logger.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/damage/mech_hitter.h"
#include "game/npc/locomotion/npc_locomotion.h"

namespace vp {
namespace {

/// A developer's key that aggroes the Tresk. W walks the flat-screen body, so it stays off in the
/// game, where editor switches are off.
constexpr std::string_view kAggroKeySwitch = "TreskAggroKey";

}  // namespace

VP_DESCRIBE(PlayerTriggerTreskLeg, Component) {
  VP_FIELDS(followThisObject, playerInRangeEvent, playerOutOfRangeEvent);
  VP_OPERATIONS(PlayerInsideAttack, PlayerOutsideStopAttack);
}

VP_DESCRIBE(MoveDownRootTresk, Component) {
  VP_FIELDS(moveNow, moveTime, initialPos, airPressureSound, positionsToMove);
  VP_OPERATIONS(GotDamage, MoveOnce, MoveBackOnce);
}

VP_DESCRIBE(TreskDeathEvent, Component) { VP_FIELDS(eyeVulnerable); }
VP_DESCRIBE(FloorTouchTresk, Component) {}

VP_DESCRIBE(TreskSculpture, SculptureBase) {
  VP_FIELDS(myBrain, rootLegControllers, Rivet, rootMesh, legs, attackTriggers, mechHitters,
            rootTresk);
}

VP_DESCRIBE(SculptureEnemyHandleTresk, SculptureEnemyHandle) { VP_FIELDS(treskSculpture); }

void PlayerTriggerTreskLeg::EveryFrame() {
  if (followThisObject) GetTransform()->SetPosition(followThisObject->GetPosition());
}

// Drops the front place and moves to the one that is now first. With places A, B and C, the first
// hit goes to B and the second to C; the third empties the list and starts no move.
void MoveDownRootTresk::GotDamage() {
  if (positionsToMove.empty()) return;
  positionsToMove.erase(positionsToMove.begin());
  if (!positionsToMove.empty()) {
    moveTresk = GlobalCoroutineContainer::AddThread(MoveOnePlace(0, moveTime), this);
  }
}

// The count starts at 0, so the first call heads for index 1. It keeps rising past the end: with
// three places the third call makes it 3 and moves nothing, and one MoveBackOnce then returns to
// index 2.
void MoveDownRootTresk::MoveOnce() {
  ++count;
  if (count >= static_cast<int>(positionsToMove.size())) return;
  moveTresk = GlobalCoroutineContainer::AddThread(MoveOnePlace(count, moveTime), this);
  if (airPressureSound) airPressureSound->PlayOnSelf();
}

void MoveDownRootTresk::MoveBackOnce() {
  --count;
  // Only the lower end is checked here; MoveOnePlace itself skips an index past the end.
  if (count < 0 || positionsToMove.empty()) return;
  moveTresk = GlobalCoroutineContainer::AddThread(MoveOnePlace(count, moveTime), this);
}

Routine MoveDownRootTresk::MoveOnePlace(int place, float time) {
  // From where it is each frame, which eases out; the last frame lands on the place.
  for (float elapsed = 0.0f; elapsed < time;) {
    elapsed += Time::Delta();
    // Checked every frame because GotDamage can shorten the list during a move. The index then
    // refers to whichever place has shifted into it.
    if (place >= 0 && place < static_cast<int>(positionsToMove.size()) && positionsToMove[place]) {
      GetTransform()->SetPosition(Lerp(GetTransform()->GetPosition(),
                                       positionsToMove[place]->GetPosition(),
                                       std::min(elapsed / time, 1.0f)));
    }
    co_yield Wait::EndOfFrame();
  }
}

void TreskSculpture::WhenStarted() {
  SculptureBase::WhenStarted();
  // Found once here and used by C_Collapse; it stays null when there is no root mesh or no rigid
  // body on it.
  rootMeshRB = rootMesh ? rootMesh->FindComponent<RigidBody>() : nullptr;
  activateTriggers(false);
}

void TreskSculpture::activateTriggers(bool activate) {
  for (Ref<PlayerTriggerTreskLeg> trigger : attackTriggers) {
    if (trigger) trigger->GetSceneObject()->SetActive(activate);
  }
  for (Ref<MechHitter> hitter : mechHitters) {
    if (hitter) hitter->GetSceneObject()->SetActive(activate);
  }
}

void TreskSculpture::WakeUp() {
  SculptureBase::WakeUp();
  activateTriggers(true);
  Log::Info("In TreskSculpture");
}

void TreskSculpture::OnDamageReceived(float damage, Ref<SceneObject> part) {
  SculptureBase::OnDamageReceived(damage, part);
  // Each report lowers the root by one place, whatever the amount of damage.
  if (rootTresk) rootTresk->GotDamage();
}

void TreskSculpture::Dead() {
  SculptureBase::Dead();
  if (myBrain) myBrain->SetEnabled(false);
  if (GetNavigator()) GetNavigator()->SetEnabled(false);
  if (Rivet) Rivet->SetActive(false);
  for (Ref<SceneObject> controller : rootLegControllers) {
    if (controller) controller->SetActive(false);
  }
  // The legs become children of the root mesh so that they go along when it falls.
  if (legs && rootMesh) legs->GetTransform()->SetParent(rootMesh->GetTransform());
  GlobalCoroutineContainer::AddThread(C_Collapse(), this);
}

Routine TreskSculpture::C_Collapse() {
  if (!rootMeshRB) co_return;
  // Physics moves the mesh only while it is not kinematic, so this starts the fall and the line
  // after the wait freezes it.
  rootMeshRB->SetKinematic(false);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kCollapseTime, this);
  // Tested again because the body may be gone after the wait.
  if (rootMeshRB) rootMeshRB->SetKinematic(true);
}

void SculptureEnemyHandleTresk::EveryFrame() {
  if (ZoUtil::GetRuntimeSafeEditorPrefBool(kAggroKeySwitch, false) &&
      Input::WasKeyPressed(Key::W)) {
    Aggro();
  }
}

}  // namespace vp
