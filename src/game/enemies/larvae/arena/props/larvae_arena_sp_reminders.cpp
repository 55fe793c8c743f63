/*
 * Decides at the start whether the player still has to be called to the arena, and if so waits for
 * the trigger and posts two messages from one routine. The latest milestone and the saved progress
 * open the gate; recent dialogue puts the messages off. When the gate is closed the whole object
 * is switched off.
 */
#include "game/enemies/larvae/arena/props/larvae_arena_sp_reminders.h"

#include "engine/scene/prelude.h"
#include "game/chapters/redlight/arena/arena_admittance_sequence.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/enemies/larvae/arena/larvae_arena_controller.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/shell/milestones/vp_milestone.h"
#include "game/shell/save/records/plaza_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "game/story/wrist/notification_system.h"

namespace vp {

VP_DESCRIBE(LarvaeArenaSpReminders, Component) {
  VP_FIELDS(mechTrigger, admittanceSeq, reminder1VennspopId, reminder2VennspopId);
  VP_READOUT("hasPlayerEntered", self.hasPlayerEntered);
}

namespace {

constexpr VPMilestone kLastMilestoneBeforeDistrict = static_cast<VPMilestone>(149);
constexpr auto kAdmitted = RLDArenaAdmittanceSaveData::SaveableProgressState::AdmittedToTucson;

void PostReminder(const std::string& message) {
  // Without a notification system the message is dropped, not kept for later.
  if (NotificationSystem::instance) {
    NotificationSystem::instance->AddNotification(message, Notification::Avatar::TinasArena, false);
  }
}

}  // namespace

void LarvaeArenaSpReminders::WhenStarted() {
  const VPMilestone latest = VPGameData::MILESTONES->LatestMilestone;
  const auto progress =
      VPGameData::Restore<PlazaDestroyedSaveData>()->ArenaAdmittanceSaveData->savedProgress;
  // Both tests rely on the order of the enum values. The milestone has to be strictly later, so
  // 149 itself does not qualify and 150 does.
  if (latest > kLastMilestoneBeforeDistrict && progress < kAdmitted) {
    mechTrigger->OnPlayerEnter.Add(*this, &LarvaeArenaSpReminders::OnPlayerEnter);
    return;
  }
  GetSceneObject()->SetActive(false);
  if (ZoExtensions::IsNonNullAndRunningOrPaused(remindersRoutine)) remindersRoutine.Stop();
}

void LarvaeArenaSpReminders::OnPlayerEnter() {
  // The handler stays subscribed, so this flag is what keeps a second entry from starting a second
  // routine.
  if (hasPlayerEntered) return;
  hasPlayerEntered = true;
  remindersRoutine = GlobalCoroutineContainer::AddThread(C_Reminders(), this);
}

bool LarvaeArenaSpReminders::IsArenaPlaying() const {
  // An unset sequence counts as not playing, so the second reminder is still posted.
  if (!admittanceSeq || !admittanceSeq->larvaeArenaSequence) return false;
  return admittanceSeq->larvaeArenaSequence->playbackState ==
         VPScriptedSequence::PlaybackState::Playing;
}

Routine LarvaeArenaSpReminders::C_Reminders() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_firstDelay, this);
  // Dialogue puts the first message off only once: after the extra 8 seconds it is posted without
  // another look, about 10 seconds after the entry.
  if (!VPDialoguePlaybackInstance::NoDialoguePlayedWithinTimeDelta(k_recentDialogueWindow)) {
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_afterDialogueDelay, this);
  }
  PostReminder(reminder1VennspopId);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_secondDelay, this);
  // The second message has no such limit; it looks again every 10 seconds until there has been
  // quiet.
  while (!VPDialoguePlaybackInstance::NoDialoguePlayedWithinTimeDelta(k_recentDialogueWindow)) {
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_recentDialogueWindow, this);
  }
  // Asked only after the waits, because the arena may have started in the meantime.
  if (!IsArenaPlaying()) PostReminder(reminder2VennspopId);
}

}  // namespace vp
