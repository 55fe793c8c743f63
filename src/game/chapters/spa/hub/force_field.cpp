/*
 * Raises and lowers barriers according to where the player is and how far the fight has got. The
 * manager works out one wanted state per frame and passes it to all its fields. A field reacts
 * only to a change: it plays a sound and starts a coroutine that scales its height.
 */
#include "game/chapters/spa/hub/force_field.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/enemies/framework/base_enemy_group.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"

namespace vp {

VP_DESCRIBE(ForceField, Component) {
  VP_FIELDS(startOn, powerOn, powerOff, _engaged);
  VP_OPERATIONS(SetForceFieldState);
  VP_READOUT("engaged", self.IsEngaged());
}

VP_DESCRIBE(ForcefieldManager, Component) {
  VP_FIELDS(forcefields, activeWhenPlayerInRooms, enemyGroupsToDefeat, percentDefeatedRequired);
  VP_READOUT("enemiesDefeated", self.enemiesDefeated());
}

// --- A field ---

void ForceField::WhenStarted() {
  if (GetSceneObject()->IsActiveSelf() != startOn) GetSceneObject()->SetActive(startOn);
  GetTransform()->SetLocalScale(startOn ? Vec3::One() : Vec3(1.0f, 0.0f, 1.0f));
}

void ForceField::SetForceFieldState(bool isEngaged) {
  // The manager calls this every frame, so without the check the sound and the animation would
  // restart each time.
  if (isEngaged == _engaged) return;
  _engaged = isEngaged;
  if (const Ref<VPAudioEvent> sound = isEngaged ? powerOn : powerOff) sound->PlayOnSelf();
  // Two animations running at once would both write the scale, so the old one is stopped first.
  if (ZoExtensions::IsNonNullAndRunningOrPaused(openCloseRoutine)) openCloseRoutine.Stop();
  openCloseRoutine = GlobalCoroutineContainer::AddThread(C_Animate(isEngaged), this);
}

Routine ForceField::C_Animate(bool engaging) {
  if (engaging) GetSceneObject()->SetActive(true);
  const Ref<Transform> field = GetTransform();
  // Shrinking runs the same curve backwards. At 0.1625 of 0.65 seconds t is 0.25, which gives a
  // height of 0.125 when growing and 0.875 when shrinking. The clamp makes the last step land
  // exactly on full or zero height.
  for (float elapsed = 0.0f;; elapsed += Time::Delta()) {
    const float t = std::min(elapsed / k_transitionTime, 1.0f);
    const float height = Easing::easeInOutQuad(0.0f, 1.0f, engaging ? t : 1.0f - t);
    field->SetLocalScale(Vec3(1.0f, height, 1.0f));
    if (t >= 1.0f) break;
    co_yield Wait::NextFrame();
  }
  // Deactivated only after the shrinking, since the object must stay active for the animation to
  // be seen.
  if (!engaging) GetSceneObject()->SetActive(false);
  openCloseRoutine = {};
}

// --- The manager ---

bool ForcefieldManager::enemiesDefeated() const {
  return std::ranges::all_of(enemyGroupsToDefeat, [this](const Ref<BaseEnemyGroup>& group) {
    // Null entries count as defeated. With 0.5 required, groups at 0.6 and 0.4 give false, because
    // each group must reach the share by itself.
    return !group || group->GetPercentDefeated() >= percentDefeatedRequired;
  });
}

bool ForcefieldManager::hotYogaDone() {
  return SpaLevelController::i && SpaLevelController::i->HotYogaMainSequenceCompleted();
}

void ForcefieldManager::EveryFrame() {
  if (forcefields.empty()) return;
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  const Ref<VPRoom> current = rooms ? rooms->currentOutsideRoom : nullptr;
  // With no current room this is false, so the fields go down.
  const bool inRoom = current && std::ranges::count(activeWhenPlayerInRooms, current) > 0;
  const bool engaged = inRoom && !enemiesDefeated();
  for (const Ref<ForceField>& field : forcefields) {
    if (field) field->SetForceFieldState(engaged);
  }
}

}  // namespace vp
