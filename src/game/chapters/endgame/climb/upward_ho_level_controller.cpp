/*
 * Takes the mech up a chain of level segments joined by tubes, keeping the current segment's root
 * active and swapping to the next one near the end of the exit tube. Initialize restores the index
 * from the save and has to run before the first frame, which starts the music and subscriptions
 * for that segment. Each frame turns the mech's place in a tube into blend values, and a
 * post-process callback on the room manager's stack applies them to fog, light and sky. Resets and
 * glove events drive the barks.
 */
#include "game/chapters/endgame/climb/upward_ho_level_controller.h"

#include "engine/base/log.h"
#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/endgame/climb/upward_ho_save_manager.h"
#include "game/chapters/interior/interior_quest_manager.h"
#include "game/dialogue/vp_global_event_router.h"
#include "game/enemies/framework/enemy_encounter_group.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/splines/bezier_point.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/rooms/splines/spline_tube.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/save/records/interior_quest_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/sequences/vp_scripted_sequence.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/scrunch/scrunch_manager.h"
#include "game/vehicles/goo_tube/mech_szaduzo.h"

namespace vp {

namespace {

constexpr std::string_view kPostProcessName = "Climb";
constexpr float kMusicFade = 0.2f;           // seconds
// At full blend the fog distances shrink to a tenth of their value.
constexpr float kFogClosing = 0.9f;          // of the fog distances, at the full light blend
constexpr int kPunchesPerReminderStep = 10;  // 10, 20 or 30 punches by charges made

Ref<Curvanta::BezierSpline> SplineOf(const Ref<MechSzaduzo>& szaduzo) {
  // A missing vehicle, tube or spline all come back as null, so callers have a single test to
  // make.
  return szaduzo && szaduzo->GetTube() ? szaduzo->GetTube()->Spline : nullptr;
}

/// The normalized t of `point` on `spline`, or 0 when it is not one of its points.
float TOf(Curvanta::BezierSpline& spline, const Ref<Curvanta::BezierPoint>& point) {
  return point ? Math::Max(spline.GetNormalizedTOf(*point), 0.0f) : 0.0f;
}

float Ratio(float numerator, float denominator) {
  // A length of zero or less gives 0, so empty tubes do not cause a division by zero.
  return denominator > 0.0f ? numerator / denominator : 0.0f;
}

}  // namespace

VP_DESCRIBE(UpwardHoLevelController::ClimbSegmentData) {
  VP_FIELDS(SegmentName, SegmentStartPoint, SegmentRoot, SegmentDefaultEnvProps, EntryTube,
            EntryPoint, ExitTube, ExitPoint, music, OverridesDeathBark, DeathBarkOverride,
            OverridesRespawnBark, RespawnBarkOverride, OverridesHurryBark, HurryBarkOverride,
            resetableEnemies, EntryTubeEnterEvent, EntryTubeExitEvent, ExitTubeEnterEvent);
}

VP_DESCRIBE(UpwardHoLevelController, Component) {
  VP_FIELDS(LevelSegments, firstInteriorSequence, genericMusic, DefaultDeathBark,
            DefaultRespawnBark, DefaultHurryBark, ChargeReminderBark, tempSkipZozivo,
            DeathBarkProbabilty, RespawnBarkProbability, previousLevelEnvProps,
            OnNewSegmentReached);
  VP_OPERATIONS(TryStartZozivoFlashbackSequence4, TryStartFirstInteriorSequence, HurryBark,
                SetSegmentDeathBarkOverridesEnabled, SetSegmentRespawnBarkOverridesEnabled,
                DeathBark, RespawnBark);
  VP_READOUT("currSegIndex", self.currSegIndex);
  VP_READOUT("lightBlend", self.lightBlend);
}

UpwardHoLevelController::ClimbSegmentData* UpwardHoLevelController::currentSegment() {
  // The pointer leads into the vector itself, so it holds only as long as LevelSegments is not
  // resized.
  return currSegIndex >= 0 && currSegIndex < static_cast<int>(LevelSegments.size())
             ? &LevelSegments[currSegIndex]
             : nullptr;
}

UpwardHoLevelController::ClimbSegmentData* UpwardHoLevelController::nextSegment() {
  // On the last segment this is past the end and gives null, which is how EveryFrame knows there
  // is nothing to hand over to.
  const int next = currSegIndex + 1;
  return next >= 0 && next < static_cast<int>(LevelSegments.size()) ? &LevelSegments[next]
                                                                    : nullptr;
}

// --- Restoring the segment ---

void UpwardHoLevelController::Initialize(UpwardHoSaveManager& manager) {
  saveManager = manager;
  OnNewSegmentReached.Add(manager, &UpwardHoSaveManager::OnNewSegmentReached);
  const std::shared_ptr<UpwardHoSaveData> data = manager.GetData();
  // Without a record the climb starts from its first segment.
  startSegIndex = data ? data->activeSequence : 0;
  if (startSegIndex < 0 || startSegIndex >= static_cast<int>(LevelSegments.size())) {
    // A damaged record, or one from another build of the climb. The mended index is written back,
    // so that the next start finds the segment that this one resumes at.
    Log::Warning("The climb has no segment {}; it starts from the first", startSegIndex);
    startSegIndex = 0;
    if (data) {
      data->activeSequence = startSegIndex;
      data->MarkDirty();
    }
  }
  currSegIndex = startSegIndex;

  for (size_t i = 0; i < LevelSegments.size(); ++i) {
    ClimbSegmentData& segment = LevelSegments[i];
    if (segment.SegmentRoot) segment.SegmentRoot->SetActive(static_cast<int>(i) == currSegIndex);
    if (const Ref<SplineTube> entry = segment.EntryTube ? segment.EntryTube->GetTube() : nullptr) {
      // The index is captured and not a reference to the segment, so the handler finds the right
      // element even if the vector's storage has moved.
      entry->OnPlayerEnter.Add(*this, [this, i] { LevelSegments[i].EntryTubeEnterEvent.Raise(); });
      entry->OnPlayerExit.Add(*this, [this, i] { LevelSegments[i].EntryTubeExitEvent.Raise(); });
    }
    if (const Ref<SplineTube> exit = segment.ExitTube ? segment.ExitTube->GetTube() : nullptr) {
      exit->OnPlayerEnter.Add(*this, [this, i] { LevelSegments[i].ExitTubeEnterEvent.Raise(); });
    }
  }
  if (ClimbSegmentData* current = currentSegment(); current && current->SegmentStartPoint) {
    VPSpawnManager::SetSceneDefaultSpawn(current->SegmentStartPoint);
    // The record is read before this scene's root becomes the current level, so the checkpoint
    // goes to that root itself: through the registry it would reach the level being left, and a
    // death would bring the mech back to the level's own spawn, with no segment beneath it.
    if (const Ref<VPSceneRoot> root = FindInParents<VPSceneRoot>(Search::IncludeInactive)) {
      root->SetCheckpoint(current->SegmentStartPoint, false);
    }
  }
}

void UpwardHoLevelController::TryStartFirstInteriorSequence() {
  if (firstInteriorSequence) firstInteriorSequence->TryStartSequence(false);
  // Taking the handler off makes this a one-time event: later scrunches do not try to start the
  // sequence again.
  if (ScrunchManager::instance) ScrunchManager::instance->OnScrunchComplete.RemoveAll(*this);
}

// --- First frame and destruction ---

void UpwardHoLevelController::WhenStarted() {
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    // The restricter and the forced choreography outlast this scene unless they are taken back,
    // which WhenDestroyed does.
    roommates->AddIdleRestricter(this);
    roommates->SendAllRoommatesToControlPanel(true);
    roommates->SetForceAutochoreography(true);
    Log::Info("Adding restricter");
  } else {
    Log::Info("Couldn't add restricter");
  }
  // With two satisfied reminders on record the glove is still watched; with three it is not, and
  // no punches are counted.
  if (TimesSatisfiedChargeReminder() <= 2) SetGloveSubscribed(true);
  // The mech's scrunch manager wakes with the scene, after the save has been read.
  if (startSegIndex == 0 && ScrunchManager::instance) {
    ScrunchManager::instance->OnScrunchComplete.Add(
        *this, &UpwardHoLevelController::TryStartFirstInteriorSequence);
  }
  barkGroup = {};
  if (const Ref<VPSceneRoot> root = FindInParents<VPSceneRoot>(Search::IncludeInactive)) {
    root->OnResetStart.Add(*this, &UpwardHoLevelController::DeathBark);
    root->OnResetComplete.Add(*this, &UpwardHoLevelController::RespawnBark);
  }
  // Kept in a member so that WhenDestroyed removes the post-process from the same manager. The
  // owner and the name passed here are what that removal uses to find it.
  rManager = VPRoomManager::GetInstance();
  if (rManager) {
    rManager->AddPostProcessToStack(
        *this, std::string(kPostProcessName),
        [this](EnvironmentProperties& inside, EnvironmentProperties& outside) {
          EnvPostProcess(inside, outside);
        },
        PostProcessOrder);
  }
  ClimbSegmentData* current = currentSegment();
  // The climb opens with the mech already at the start of the first entry tube. A climb resumed at
  // a later segment begins at that segment's start point instead.
  if (currSegIndex == 0 && current && current->EntryTube) current->EntryTube->ManuallyScoop(0.0f);
  if (current) PlaySegmentMusic(*current);
}

void UpwardHoLevelController::WhenDestroyed() {
  // When the application is quitting, the coordinator may already be gone, and there is no later
  // scene to restore it for.
  if (!VPTimeInfo::HasApplicationQuit()) {
    if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
      roommates->SetForceAutochoreography(false);
      roommates->RemoveIdleRestricter(this);
    }
  }
  // The glove events are static members of PlugGun and so outlive this component; a handler left
  // behind would be called on a destroyed object.
  SetGloveSubscribed(false);
  if (rManager) rManager->RemovePostProcessFromStack(*this, kPostProcessName);
}

void UpwardHoLevelController::PlaySegmentMusic(const ClimbSegmentData& segment) const {
  // A segment without music of its own uses the generic event.
  const Ref<VPAudioEvent> event = segment.music ? segment.music : genericMusic;
  const Ref<VPMusicManager> music = VPMusicManager::Find();
  if (music && event) music->PlayMusic(event, kMusicFade);
}

// --- Every frame: the hand-over and the light ---

void UpwardHoLevelController::EveryFrame() {
  // Cleared every frame, so that outside the tubes the post-process has no target and a blend of
  // zero, and leaves the environment as it is.
  targetProps = nullptr;
  lightBlend = 0.0f;
  const Ref<MechSzaduzo> szaduzo = MechSzaduzo::currentSzaduzo;
  ClimbSegmentData* current = currentSegment();
  if (!szaduzo || !current) return;

  ClimbSegmentData* next = nextSegment();
  // HandOver moves the index on, so from the next frame the vehicle is compared with the new
  // segment's tubes.
  if (next && szaduzo == current->ExitTube) {
    HandOver(*current, *next, *szaduzo);
    return;
  }
  if (szaduzo != current->EntryTube) return;
  if (currSegIndex == 0) {
    // No earlier segment leads into the first one, so the tube fades out the environment of the
    // level before: at t 0 it has full weight, at 0.25 it has 0.75, and at 1 none.
    targetProps = previousLevelEnvProps;
    blendProgress = 1.0f - szaduzo->currentT;
    return;
  }
  const Ref<Curvanta::BezierSpline> entry = SplineOf(current->EntryTube);
  if (!entry) return;
  const float entryStart = entry->GetDistanceTraveledByT(TOf(*entry, current->EntryPoint));
  // After a load no hand-over has measured the blend: it runs over what follows the entry point.
  const float blendDistance =
      lightBlendDist > 0.0f ? lightBlendDist : entry->GetTotalDistTraveled() - entryStart;
  // Say the entry point lies at 20, the blend runs over 40 and the mech is at 40. It has travelled
  // 20, half the blend remains, and squaring gives a light blend of 0.25. Before the entry point
  // the distance is negative, and the clamp keeps the blend full.
  const float travelled = entry->GetDistanceTraveledByT(szaduzo->currentT) - entryStart;
  const float remaining = 1.0f - Math::Clamp01(Ratio(travelled, blendDistance));
  // With no distance to blend over, Ratio gives 0, which would read as a full blend, so that case
  // is set to zero here.
  lightBlend = blendDistance > 0.0f ? remaining * remaining : 0.0f;
}

void UpwardHoLevelController::HandOver(ClimbSegmentData& current, ClimbSegmentData& next,
                                       MechSzaduzo& szaduzo) {
  const Ref<Curvanta::BezierSpline> exit = SplineOf(current.ExitTube);
  const Ref<Curvanta::BezierSpline> entry = SplineOf(next.EntryTube);
  // Without both splines no distance can be measured, so neither the blend nor the hand-over takes
  // place.
  if (!exit || !entry) return;
  const float exitLength = exit->GetTotalDistTraveled();
  const float entryLength = entry->GetTotalDistTraveled();
  // Everything below is compared as distance along the spline, because equal steps of t need not
  // cover equal lengths.
  const float dExit = exit->GetDistanceTraveledByT(TOf(*exit, current.ExitPoint));
  const float dCur = exit->GetDistanceTraveledByT(szaduzo.currentT);
  const float dEntryPoint = entry->GetDistanceTraveledByT(TOf(*entry, next.EntryPoint));

  targetProps = next.SegmentDefaultEnvProps;
  blendProgress = Math::Clamp01(Ratio(dCur, dExit));
  // Takes the shorter of the way up to the exit point and the way left after the entry point, so
  // that one distance fits both tubes. An exit point at 100 and an 80 long entry tube with its
  // point at 20 give 60. The blend then begins at 40 in the exit tube; at 70 half remains, squared
  // to 0.25. EveryFrame uses the same distance to fade out again after the swap.
  lightBlendDist = Math::Min(dExit, entryLength - dEntryPoint);
  const float remaining =
      lightBlendDist > 0.0f ? 1.0f - Math::Clamp01((dExit - dCur) / lightBlendDist) : 1.0f;
  lightBlend = remaining * remaining;

  // The swap is made one frame's travel ahead of the exit point, so the mech does not run past it.
  // With the point at 100, a speed of 20 and a frame of 0.05 seconds, the threshold lies at 99.
  const float tStep =
      exit->NormalizedDistToT(Ratio(dExit - Time::Delta() * szaduzo.currentSpeed, exitLength));
  if (tStep > szaduzo.currentT) return;

  // What the mech has covered beyond the threshold is carried into the next tube, so that its
  // movement shows no jump. At 99.4 with a threshold of 99 the overshoot is 0.4, and an entry
  // point at 20 makes it start at 20.4.
  const float overshoot = dCur - exit->GetDistanceTraveledByT(tStep);
  entryActualStartT = entry->NormalizedDistToT(Ratio(overshoot + dEntryPoint, entryLength));
  // The new root goes on before the mech is moved and the old one goes off after it, so there is
  // no moment with neither of them active.
  if (next.SegmentRoot) next.SegmentRoot->SetActive(true);
  next.EntryTube->ManuallyScoop(entryActualStartT);
  if (current.SegmentRoot) current.SegmentRoot->SetActive(false);
  // The references current and next keep naming the same two segments, but currentSegment() now
  // returns the new one.
  ++currSegIndex;
  if (next.SegmentStartPoint)
    VPGlobalEventRouter::Instance()->SetCheckpoint(next.SegmentStartPoint);
  if (const Ref<VPMusicManager> music = VPMusicManager::Find()) {
    music->StopAllCombatMusic(0.0f, true);
  }
  PlaySegmentMusic(next);
  // Raised last, when the index, the checkpoint and the music already belong to the new segment.
  // The save manager listens to it.
  OnNewSegmentReached.Raise();
}

void UpwardHoLevelController::EnvPostProcess(EnvironmentProperties& /*insideProps*/,
                                             EnvironmentProperties& outsideProps) {
  // The target is mixed in first, so the fog and colour changes below work on the mixed values and
  // not on the old segment's.
  if (targetProps) outsideProps.Blend(outsideProps, *targetProps, blendProgress);
  // A blend of 0.25 gives a factor of 0.775, which brings a fog distance of 200 down to 155. A
  // blend of zero leaves it unchanged.
  const float fog = 1.0f - kFogClosing * lightBlend;
  outsideProps.fogStartDistance *= fog;
  outsideProps.fullOpacityDistance *= fog;
  outsideProps.apexFullOpacityDistance *= fog;
  outsideProps.lightingContrast = Math::Lerp(outsideProps.lightingContrast, 0.0f, lightBlend);
  // The apex colours move towards the horizon colours, so at full blend the sky loses its gradient
  // and cannot show a difference between the two segments.
  outsideProps.farApexColor =
      Lerp(outsideProps.farApexColor, outsideProps.farHorizonColor, lightBlend);
  outsideProps.nearApexColor =
      Lerp(outsideProps.nearApexColor, outsideProps.nearHorizonColor, lightBlend);
}

// --- Barks ---

void UpwardHoLevelController::TryBark(const Ref<VPBarkContainer>& bark) {
  if (bark) barkGroup.TryInterrupt(bark, false, false, false);
}

void UpwardHoLevelController::HurryBark() {
  const ClimbSegmentData* current = currentSegment();
  // An override that is switched on but has no bark set gives silence, not the default. The death
  // and respawn barks choose in the same way.
  TryBark(current && current->OverridesHurryBark ? current->HurryBarkOverride : DefaultHurryBark);
}

void UpwardHoLevelController::SetSegmentDeathBarkOverridesEnabled(bool enabled) {
  // Changes the segment that is current at the time of the call, and the setting stays with that
  // segment after the climb has moved on.
  if (ClimbSegmentData* current = currentSegment()) current->OverridesDeathBark = enabled;
}

void UpwardHoLevelController::SetSegmentRespawnBarkOverridesEnabled(bool enabled) {
  if (ClimbSegmentData* current = currentSegment()) current->OverridesRespawnBark = enabled;
}

void UpwardHoLevelController::DeathBark() {
  if (Random::Value() > DeathBarkProbabilty) return;
  ClimbSegmentData* current = currentSegment();
  TryBark(current && current->OverridesDeathBark ? current->DeathBarkOverride : DefaultDeathBark);
  if (!current) return;
  for (const Ref<EnemyEncounterGroup>& group : current->resetableEnemies) {
    if (group) group->ExecuteReset(BaseEnemyGroup::ResetReason::LevelReload);
  }
}

void UpwardHoLevelController::RespawnBark() {
  // A probability of 0.25 lets about a quarter of the respawns through to the bark.
  if (Random::Value() > RespawnBarkProbability) return;
  const ClimbSegmentData* current = currentSegment();
  TryBark(current && current->OverridesRespawnBark ? current->RespawnBarkOverride
                                                   : DefaultRespawnBark);
}

// --- The glove's charge reminder ---

int UpwardHoLevelController::TimesSatisfiedChargeReminder() const {
  // Without a manager or a record the count is zero, so reminders come at their most frequent.
  return saveManager && saveManager->GetData()
             ? saveManager->GetData()->nTimesSatisfiedChargeReminder
             : 0;
}

void UpwardHoLevelController::SetGloveSubscribed(bool subscribed) {
  // Makes repeated calls harmless. Subscribing twice would count each punch twice, and
  // WhenDestroyed may unsubscribe after OnGloveCharged has already done so.
  if (subscribed == subscribedToGloveEvents) return;
  subscribedToGloveEvents = subscribed;
  if (subscribed) {
    PlugGun::OnPunch.Add(*this, &UpwardHoLevelController::OnGlovePunched);
    PlugGun::OnChargeCompleted.Add(*this, &UpwardHoLevelController::OnGloveCharged);
  } else {
    PlugGun::OnPunch.RemoveAll(*this);
    PlugGun::OnChargeCompleted.RemoveAll(*this);
  }
}

void UpwardHoLevelController::OnGlovePunched(PlugGun& /*glove*/) {
  ++punchCounter;
  const int charges = TimesSatisfiedChargeReminder();
  if (charges >= UpwardHoSaveManager::kMaxSatisfiedChargeReminders) return;
  // The counter runs on after a reminder, so with one charge on record the bark comes at punches
  // 20, 40 and 60, until a completed charge sets the counter back to zero.
  if (punchCounter % (kPunchesPerReminderStep * charges + kPunchesPerReminderStep) == 0 &&
      ChargeReminderBark) {
    barkGroup.PlayImmediately(ChargeReminderBark, true);
  }
}

void UpwardHoLevelController::OnGloveCharged(PlugGun& /*glove*/) {
  punchCounter = 0;
  if (saveManager) saveManager->OnGloveCharged();
  // The count is read again after the save manager has dealt with the charge, so that this charge
  // can be the one that ends the watching.
  if (TimesSatisfiedChargeReminder() >= UpwardHoSaveManager::kMaxSatisfiedChargeReminders) {
    SetGloveSubscribed(false);
  }
}

// --- Zozivo's fourth flashback ---

void UpwardHoLevelController::TryStartZozivoFlashbackSequence4() {
  if (tempSkipZozivo) {
    Log::Error("FORCE BYPASSING THE ZOZIVO FLASHBACK AS A BANDAID");
    if (VPGameData::ZOZIVOFLASHBACKDATA) {
      // Skipping marks the flashback as completed and saves at once, so the skip still counts
      // after a reload.
      VPGameData::ZOZIVOFLASHBACKDATA->Flashback4Completed = true;
      VPGameData::SaveToFile();
    }
    return;
  }
  const Ref<VPStageManager> stage = VPGlobals::I ? VPGlobals::I->stageManager : nullptr;
  if (stage && stage->IsPlayingSequence()) {
    // A sequence still playing is ended before the flashback is asked for, so that the two do not
    // run together.
    stage->AbortActiveSequence();
    Log::Warning("Had to abort an active sequence that wasn't cleaned up");
  }
  if (const Ref<InteriorQuestManager> quests = InteriorQuestManager::Instance) {
    quests->TryStartZozivoFlashback4();
  }
}

}  // namespace vp
