/*
 * Slows the game while a reserve of goo lasts, and lets Zozivo remind a player who neglects it.
 * EnterSloMo and ExitSlowMo change the request; UpdateSlowMotion then moves _slowMoT towards it
 * frame by frame, and ApplySlowMotion derives the time scale, physics step and dimming from that
 * one value. DrainSlowMotion spends the reserve and withdraws the request when too little is left
 * or the player lets go of the controls. Reminders depend on how long slow motion has gone unused,
 * and the one after a death waits for the one after damage.
 */
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/interior/interior_quest_manager.h"
#include "game/chapters/interior/zozivo/roro_rat.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/body_mode.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/display/mech_ui.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/transition/mind_mech_arm_lever.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/save/game_data_manager.h"
#include "game/shell/save/records/interior_quest_save_data.h"
#include "game/shell/save/save_manager.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {
namespace {

// Shares of a full reserve.
constexpr float kGooToEnter = 0.05f;
// Lower than the share needed to enter, so that slow motion begun on the smallest reserve still
// lasts about a second.
constexpr float kGooToStay = 0.02f;
constexpr float kGooToRemind = 0.2f;

/// For each frame, whatever its length.
constexpr float kRampStep = 0.025f;
constexpr float kMaxDimming = 0.2f;

// Seconds.
constexpr float kReentryCooldown = 0.8f;
constexpr float kBarkInterval = 180.0f;
constexpr float kBarkCooldown = 6.0f;
constexpr float kUnusedBeforeDamageReminder = 300.0f;
constexpr float kUnusedBeforeDeathReminder = 5.0f;
constexpr float kBetweenReminders = 1200.0f;
constexpr float kDeathReminderDelay = 5.0f;
constexpr float kReminderGraphicSeconds = 15.0f;

void PlayIfSet(Ref<VPAudioEvent> sound) {
  if (sound) sound->PlayOnSelf();
}

void StartVacuumEffects() {
  const Ref<ShopVacTool> vacuum = VPGlobals::GetMech()->vacuumTool;
  if (!vacuum) return;
  for (Ref<ParticleSystem> effect : {vacuum->slowMoStartFX, vacuum->slowMoOngoingFX}) {
    if (!effect) continue;
    // Must come before Play, because StopVacuumEffects leaves the ongoing effect's object
    // inactive.
    effect->GetSceneObject()->SetActive(true);
    effect->Play();
  }
}

void StopVacuumEffects() {
  const Ref<ShopVacTool> vacuum = VPGlobals::GetMech()->vacuumTool;
  if (!vacuum || !vacuum->slowMoOngoingFX) return;
  vacuum->slowMoOngoingFX->Stop();
  vacuum->slowMoOngoingFX->GetSceneObject()->SetActive(false);
}

void SaveReminders() {
  VPGameData::ZOZIVOFLASHBACKDATA->MarkDirty();
  GameDataManager::ActiveSave->TrySave();
}

}  // namespace

void Duzu9000::SetSlowMoGoo(float goo) { _slowMoGoo = Math::Clamp01(goo); }

float Duzu9000::GetSlowTimeLeft() const {
  // The last 0.02 cannot be spent, so it is left out: a reserve of 0.5 gives 15.36 seconds.
  return Math::Clamp01(_slowMoGoo - kGooToStay) * realTimeDuration;
}

bool Duzu9000::CanEnterSlowMo() const {
  if (VPGlobals::GetBodyMode() == BodyMode::Mech) return true;
  return MechControlCenter::IsPlayerInControlArea &&
         std::ranges::any_of(
             VPGlobals::GetMech()->controlCenter->ArmLevers,
             [](Ref<MindMechArmLever> lever) { return lever->GetBaseObjSafe()->isGrabbed; });
}

void Duzu9000::SlowMoToggle() {
  if (_internalSloMoState) {
    ExitSlowMo();
  } else {
    EnterSloMo();
  }
}

void Duzu9000::EnterSloMo() {
  if (!ShopVacTool::CachedIsVacuumingGooEnabled()) return;
  if (VPTimeInfo::Now() < slowMoCooldownUntil || !CanEnterSlowMo()) return;
  // Only a low reserve is answered with a sound; the refusals above are silent.
  if (_slowMoGoo < kGooToEnter) {
    PlayIfSet(FailedToEnterSlowMoSFX);
    return;
  }

  // Two limits apply: 180 seconds since this bark last played, and 6 since the AI's last bark of
  // any kind. The stamp moves only if the bark really plays.
  if (VPTimeInfo::Now() - slowMoTs > kBarkInterval && TryPlayBark(bc_SlowMo, kBarkCooldown))
    slowMoTs = VPTimeInfo::Now();
  StartVacuumEffects();
  SetSlowMoLighting(true);
  _internalSloMoState = true;
  // Counts from entering, not leaving. Leaving is never held up, but a new start must wait until
  // 0.8 seconds after the last one.
  slowMoCooldownUntil = VPTimeInfo::Now() + kReentryCooldown;
  PlayIfSet(EnterSlowMoSFX);
  _lastTimeUsedSlowMoGoo = VPTimeInfo::Now();
}

// Leaves the lighting in place, since UpdateSlowMotion removes it once the dimming has faded. An
// immediate exit skips the ramp, and the time scale follows at the next ApplySlowMotion.
void Duzu9000::ExitSlowMo(bool immediate) {
  if (!_internalSloMoState) return;
  _internalSloMoState = false;
  PlayIfSet(ExitSlowMoSFX);
  StopVacuumEffects();
  if (immediate) _slowMoT = 0.0f;
  _lastTimeUsedSlowMoGoo = VPTimeInfo::Now();
}

void Duzu9000::UpdateSlowMotion() {
  if (VPInput::GetButtonDown(VPInput::Intent::SlowMo)) SlowMoToggle();

  // A full ramp takes 40 frames in either direction.
  _slowMoT = Math::MoveTowards(_slowMoT, _internalSloMoState ? 1.0f : 0.0f, kRampStep);
  if (_internalSloMoState) {
    DrainSlowMotion();
  } else if (slowMoLightBoost < 0.0001f) {
    // Waiting for the dimming to fade avoids a jump in brightness. At normal speed this is reached
    // every frame, and the added flag makes the repeats harmless.
    SetSlowMoLighting(false);
  }
  ApplySlowMotion();
}

void Duzu9000::DrainSlowMotion() {
  // The frame time shrinks with the time scale, so the divisor does too: at the slowest, a real
  // second counts as 0.15 and costs 0.15 / 4.8, or 1/32 of the reserve. During the ramp down to
  // that speed the cost is higher.
  SetSlowMoGoo(_slowMoGoo - Time::Delta() / (realTimeDuration * slowMoSpeed));
  SetTimeInSlowMotion(GetTimeInSlowMotion() + Time::Delta());
  if (_slowMoGoo < kGooToStay || !CanEnterSlowMo()) ExitSlowMo();
}

// Runs at full speed too: while the AI is active, it alone sets the pace of the game.
void Duzu9000::ApplySlowMotion() {
  // Halfway up the ramp the game runs at 0.575 of full speed and the dimming is 0.1.
  const float speed = Math::Lerp(1.0f, slowMoSpeed, _slowMoT);
  slowMoLightBoost = kMaxDimming * _slowMoT;
  VPTimeInfo::SetTimeScale(speed);
  // Scaled along with the time, so the number of physics steps in a real second stays the same and
  // slow movement remains smooth.
  Time::SetPhysicsStep(VPGlobalConstants::deviceSpecificTimeStep * speed);
}

bool Duzu9000::GetZozivoSlowmoOnDamageReminderPlayed() const {
  return VPGameData::ZOZIVOFLASHBACKDATA->ZozivoSlowmoOnDamageReminderPlayed ||
         zozivoSlowmoOnDamageReminderPlayedThisSession;
}

void Duzu9000::SetZozivoSlowmoOnDamageReminderPlayed(bool played) {
  VPGameData::ZOZIVOFLASHBACKDATA->ZozivoSlowmoOnDamageReminderPlayed = played;
  zozivoSlowmoOnDamageReminderPlayedThisSession = played;
  if (played) timeZozivoSlowmoOnDamageReminderPlayed = VPTimeInfo::Now();
  SaveReminders();
}

bool Duzu9000::GetZozivoSlowmoOnDeathReminderPlayed() const {
  return VPGameData::ZOZIVOFLASHBACKDATA->ZozivoSlowmoOnDeathReminderPlayed ||
         zozivoSlowmoOnDeathReminderPlayedThisSession;
}

void Duzu9000::SetZozivoSlowmoOnDeathReminderPlayed(bool played) {
  VPGameData::ZOZIVOFLASHBACKDATA->ZozivoSlowmoOnDeathReminderPlayed = played;
  zozivoSlowmoOnDeathReminderPlayedThisSession = played;
  SaveReminders();
}

// True also guarantees that the quest manager exists, which
// CheckIfShouldPlayZozivoReminderFromDamage relies on when it fetches its line.
bool Duzu9000::IsSlowMotionWorthAReminder(float unusedFor) const {
  const Ref<InteriorQuestManager> quests = InteriorQuestManager::Instance;
  return quests && quests->GetGooStealingSection3Completed() &&
         VPTimeInfo::Now() - _lastTimeUsedSlowMoGoo >= unusedFor && _slowMoGoo >= kGooToRemind;
}

void Duzu9000::CheckIfShouldPlayZozivoReminderFromDamage() {
  if (!IsSlowMotionWorthAReminder(kUnusedBeforeDamageReminder)) return;
  if (GetZozivoSlowmoOnDamageReminderPlayed()) return;
  if (TryPlayZozivoSlowMotionReminder(InteriorQuestManager::Instance->ZozivoSlowmoDamageReminder)) {
    // Recorded only once the line has played, so a refused reminder gets another chance at a later
    // hit.
    SetZozivoSlowmoOnDamageReminderPlayed(true);
  }
}

void Duzu9000::CheckIfShouldPlayZozivoReminderFromDeath() {
  if (!IsSlowMotionWorthAReminder(kUnusedBeforeDeathReminder)) return;
  if (!GetZozivoSlowmoOnDamageReminderPlayed() || GetZozivoSlowmoOnDeathReminderPlayed()) return;
  // The stamp has meaning only if the damage reminder played in this session. One known only from
  // the save has no time to compare, so the 20-minute gap is not asked for.
  if (zozivoSlowmoOnDamageReminderPlayedThisSession &&
      VPTimeInfo::Now() - timeZozivoSlowmoOnDamageReminderPlayed < kBetweenReminders) {
    return;
  }
  GlobalCoroutineContainer::AddThread(C_DeathReminder(), this);
}

Routine Duzu9000::C_DeathReminder() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kDeathReminderDelay, this);
  // The interior's chapter may have been left during the wait.
  const Ref<InteriorQuestManager> quests = InteriorQuestManager::Instance;
  // If Zozivo is busy when the wait ends, nothing is recorded and a later death can try again.
  if (quests && TryPlayZozivoSlowMotionReminder(quests->ZozivoSlowmoDeathReminder)) {
    SetZozivoSlowmoOnDeathReminderPlayed(true);
  }
}

bool Duzu9000::TryPlayZozivoSlowMotionReminder(Ref<VPDialogueData> line) {
  Log::Info(
      "Zozivo will try to play the slow motion reminder if no one is talking and if zozivo is "
      "free");
  const auto scheduler = InteriorSequenceScheduler::Find();
  // Having no scheduler counts as having no sequence under way.
  if (scheduler && scheduler->InteriorSequenceCurrentlyPlaying()) return false;
  Ref<VPNpc> zozivo;
  if (!VPDirectory::GetReference(NpcIdentity::Zozivo, zozivo)) return false;
  const Ref<RoroRat> rat = zozivo->FindComponent<RoroRat>();
  const Ref<VPDialogueSource> voice = rat ? rat->dialogueSource : nullptr;
  if (!voice || voice->IsPlaying()) return false;

  // All refusals lie above this point, so a false result means that neither the line nor the
  // graphic was started.
  voice->PlayDialogueImmediately(line);
  MechUI::GetInstance()->EnableFleetingTutorialGraphic(
      MechUI::TutorialGraphic::ThumbstickPush, VPInput::Hand::right, kReminderGraphicSeconds);
  return true;
}

}  // namespace vp
