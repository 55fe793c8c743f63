/*
 * Runs the larva invasion of the mech's interior: it draws larvae from a fixed pool, tracks which
 * are loose and which are captured, files the loose ones by room, and starts and ends lockdowns.
 * Subscriptions made on waking drive most of it: infesting, dropping and defeat move a larva
 * between rooms or off the lists, and the falling count ends a lockdown. A request lodged with the
 * interior sequence scheduler starts one once its conditions hold, and a fresh request is lodged
 * at each end. SetLockedDown is the one place where the state flips, so sounds, music,
 * conversations, display and ability limits hang on it.
 */
#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"

#include "engine/math/random.h"
#include "engine/physics/joints.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_event.h"
#include "game/characters/daverud/daverud_npc_locomotion.h"
#include "game/core/math/interpolation.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/body/larvae_perception.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/capture/larvae_storage_pot.h"
#include "game/enemies/larvae/invasion/interior_larvae_brain.h"
#include "game/enemies/larvae/invasion/invader_larvae_ui.h"
#include "game/mech/display/mech_ui.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/interior/mech_prop_manager.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/objects/buttons/object_button_real.h"
#include "game/objects/object/infestable.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/records/larvae_arena_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"
#include "game/story/sequences/vp_stage_manager.h"

namespace vp {

VP_DESCRIBE(LarvaeInvasionManager, Component) {
  VP_FIELDS(invaderSpawnChance, maxInvadersPerRoom, maxTotalInvaders, invaderLockdownThreshold,
            invaderEndLockdownThreshold, invadedMechEnviropropBlend, invadedRoomEnviropropBlend,
            invadedRoomProperties, larvaePool, sfx_lockdownBegin, sfx_roomCleared,
            sfx_lockdownEnded, lockdownMusic, roommateLockdownHunkerSpots, cbs_LockdownBegin,
            cbs_LockdownEnd, bcs_commentOnGrabbedLarvae, bc_OnOverrideLockdown,
            invaderSpawningEnabled, enableDefaultReactionDg, onStartLockDown, onEndLockDown);
  VP_OPERATIONS(EnableInteriorInvasion, DisableInteriorInvasion, DebugSpawnInvaderLarvae,
                KillAllInvadingLarvae, SetLockedDown, SpawnEnoughInvadersToTriggerLockdown,
                OverrideLockdown, SendRoommatesToHidingSpot);
  VP_READOUT("numInvaderLarvae", self.NumInvaderLarvae());
  VP_READOUT("isLockedDown", self.isLockedDown);
}

namespace {

// Above the pot's centre.
constexpr float kPotPlacementRise = 0.2f;  // metres
// A restored game keeps this many fewer than a lockdown needs, so it never opens in one.
constexpr int kRestoredBelowLockdown = 3;
// Measured against the scheduler's time since interior sequences were last allowed, so a lockdown
// does not follow straight on another sequence.
constexpr float kAllowedSequencesBeforeLockdown = 15.0f;  // seconds
// Counted from the end of the previous lockdown, twenty minutes in all.
constexpr float kLockdownCooldown = 1200.0f;              // pause-friendly seconds
constexpr MinMaxRange kHideStagger{0.3f, 0.6f};           // seconds between two roommates
constexpr float kCommentReach = 15.0f;                    // metres from the data body's head
constexpr MinMaxRange kCommentCooldown{4.0f, 10.0f};      // pause-friendly seconds
constexpr int kBaseLookPriority = 2;
// A lockdown that has come down to this many invaders offers its override button.
constexpr int kOverrideOfferedAt = 4;
// The order here is the order in which roommates are given looks and sent to hide. The content
// lists are indexed by the enum's value instead, so reordering this array does not change which
// entry belongs to whom.
constexpr std::array<Roommate, 4> kRoommates{Roommate::Daverud, Roommate::Rezovudov, Roommate::Vuzi,
                                             Roommate::Zodida};

/// Wrapped by the list's own length; none for an empty list.
template <class T>
Ref<T> Wrapped(const std::vector<Ref<T>>& list, int index) {
  if (list.empty()) return nullptr;
  const int count = static_cast<int>(list.size());
  // The second modulo brings negative indices into range: with three entries, index 5 gives 2, and
  // index -1 gives -1, then 2, then 2.
  return list[((index % count) + count) % count];
}

// A list that is too short gives null for the roommates beyond its end, and the callers then skip
// that roommate's step.
template <class T>
Ref<T> ByRoommate(const std::vector<Ref<T>>& list, Roommate roommate) {
  const size_t index = static_cast<size_t>(roommate);
  return index < list.size() ? list[index] : nullptr;
}

Ref<RoommateBrain> RoommateOf(Roommate roommate) {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech || !mech->roommateCoordinator) return nullptr;
  return mech->roommateCoordinator->GetRoommate(roommate);
}

Ref<Transform> DataBodyHead() { return VPCameraAccess::Get().GetDataBodyHeadTransform(); }

// Names the look step both when it is added and when it is removed, so the two calls must go on
// sharing it.
constexpr std::string_view kInvadedLookStep = "Larvae invasion";
constexpr float kLookTweenRate = 3.0f;  // a second
constexpr float kLookNegligible = 0.001f;
constexpr float kPulseRate = 0.5f;  // ping-pongs a second, in engine time
constexpr float kPulseEasePower = 1.5f;
constexpr float kPulseRedShare = 0.4f;
constexpr float kPulseShadowShare = 0.15f;

bool Contains(const std::vector<Ref<InteriorLarvaeBrain>>& list,
              const Ref<InteriorLarvaeBrain>& x) {
  return std::ranges::count(list, x) > 0;
}

// GetRoomInvaders returns a reference, so it needs a lasting empty list to refer to for a room
// that is not registered. A temporary would dangle.
const std::vector<Ref<InteriorLarvaeBrain>> kNoInvaders;

}  // namespace

void LarvaeInvasionManager::WhenWoken() {
  // Every larva of the pool may be loose inside at once, or caught.
  invaderLarvae.reserve(larvaePool.size());
  capturedArenaLarvae.reserve(larvaePool.size());
  if (VPPlayerGlobals::Mech) propManager = VPPlayerGlobals::Mech->propManager;
  roomsToLarvae.clear();
  if (propManager) {
    for (const Ref<MechRoomPropManager>& room : propManager->roomManagers) {
      if (!room) continue;
      // Null rooms are left out here, which lets the later loops dereference the room of each
      // entry without a test.
      roomsToLarvae.push_back({room, {}});
      roomsToEnviroTweens.emplace_back(room, 0.0f);
    }
  }
  CheckContentLists();
  if (const Ref<MechUI> cockpit = VPPlayerGlobals::Mech ? VPPlayerGlobals::Mech->mechUI : nullptr) {
    invaderUI = cockpit->invaderUI;
  }
  // One display serves the mech's one invasion.
  if (invaderUI && !invaderUI->IsInitialized()) {
    invaderUI->Initialize();
    invaderUI->UpdateReadout();
  }
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    rooms->AddPostProcessToStack(
        *this, std::string(kInvadedLookStep),
        [this](EnvironmentProperties& inside, EnvironmentProperties& outside) {
          ApplyInvadedLook(inside, outside);
        },
        0);
  }
  // The pooled larvae sleep until they are first taken: reach their bodies through their brains.
  for (const Ref<InteriorLarvaeBrain>& larva : larvaePool) {
    // Subscribing once for the whole pool covers every later reuse, so taking a larva from the
    // pool must not subscribe again. The handlers find the larva again through its body, which is
    // why one without a body is passed over.
    if (!larva || !larva->baseBrain || !larva->baseBrain->body) continue;
    const Ref<LarvaeBody> body = larva->baseBrain->body;
    larva->baseBrain->OnDefeated().Add(*this, &LarvaeInvasionManager::OnPooledLarvaeDefeated);
    body->onEnterInfest.Add(*this, &LarvaeInvasionManager::OnPooledLarvaeEnterInfest);
    body->onExitInfest.Add(*this, &LarvaeInvasionManager::OnPooledLarvaeExitInfest);
    if (const Ref<LarvaePerception> senses = body->perception) {
      senses->onDropped.Add(*this, &LarvaeInvasionManager::OnPooledLarvaeDropped);
      senses->onGrabbed.Add(*this, &LarvaeInvasionManager::OnPooledLarvaeGrabbed);
    }
  }
}

void LarvaeInvasionManager::CheckContentLists() const {
  // Each list is wrapped or skipped by its own length. A list left empty only loses its step; one
  // that is there but does not fit is a mistake of the content.
  if (cbs_LockdownBegin.empty() || cbs_LockdownEnd.empty()) {
    Log::Warning(
        "{}: without cbs_LockdownBegin and cbs_LockdownEnd a lockdown has no "
        "conversations",
        GetName());
  } else if (cbs_LockdownBegin.size() != cbs_LockdownEnd.size()) {
    // One index, lockdownDgIndex, picks from both lists and wraps at the length of the end list.
    // With three beginnings and two ends it steps 0, 1, 0, so the third beginning would not come
    // up.
    Log::Error("{}: cbs_LockdownBegin has {} beats and cbs_LockdownEnd {}; they go in pairs",
               GetName(), cbs_LockdownBegin.size(), cbs_LockdownEnd.size());
  }
  const auto checkByRoommate = [this](size_t count, std::string_view field) {
    if (count == 0) {
      Log::Warning("{}: without {} the roommates skip that step of a lockdown", GetName(), field);
    } else if (count < kRoommates.size()) {
      Log::Error("{}: {} needs one entry for each of the {} roommates, not {}", GetName(), field,
                 kRoommates.size(), count);
    }
  };
  checkByRoommate(roommateLockdownHunkerSpots.size(), "roommateLockdownHunkerSpots");
  checkByRoommate(bcs_commentOnGrabbedLarvae.size(), "bcs_commentOnGrabbedLarvae");
}

void LarvaeInvasionManager::WhenStarted() {
  RegisterWithInteriorSequenceScheduler();
  const int saved = VPGameData::LARVAEARENADATA->numInvaderLarvae;
  // With a threshold of 8, a save of 10 restores 5 invaders and a save of 4 restores all 4. A
  // threshold below 3 makes the result negative, and the loop then does not run.
  const int restored = std::min(saved, invaderLockdownThreshold - kRestoredBelowLockdown);
  // Not saving here leaves the stored count as it was loaded, rather than overwriting it with the
  // reduced number. The next kill, capture or saved spawn writes the current count.
  for (int i = 0; i < restored; ++i) SpawnInvaderLarvae(/*applyToSave=*/false);
  if (invaderUI && invaderUI->overrideButton) {
    invaderUI->overrideButton->OnButtonPress.Add(*this, &LarvaeInvasionManager::OverrideLockdown);
  }
}

void LarvaeInvasionManager::WhenDestroyed() {
  // On quitting, the room manager is not looked up at all, since other objects are being torn down
  // too. In an ordinary destroy the step must go, because its callback captures this manager.
  if (VPTimeInfo::HasApplicationQuit()) return;
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    rooms->RemovePostProcessFromStack(*this, kInvadedLookStep);
  }
}

void LarvaeInvasionManager::ApplyInvadedLook(EnvironmentProperties& inside,
                                             EnvironmentProperties& outside) {
  const float step = Time::Delta() * kLookTweenRate;
  // Moves a share of the remaining distance each frame, so the fade starts fast and settles
  // slowly. With a frame of 0.02 s the step is 0.06, taking the tween from 0 to 0.06 and then to
  // about 0.116.
  baseEnviroTween = Math::Lerp(baseEnviroTween, isLockedDown ? 1.0f : 0.0f, step);
  float blend = baseEnviroTween * invadedMechEnviropropBlend;
  for (auto& [room, weight] : roomsToEnviroTweens) {
    const bool invaded = isLockedDown && !GetRoomInvaders(*room).empty();
    weight = Math::Lerp(weight, invaded ? 1.0f : 0.0f, step);
    const float visibility = room->room ? room->room->OverallVisibility : 0.0f;
    // The strongest source wins and nothing is added up. A mech-wide 0.4 beside a room at full
    // weight, visibility 0.5 and room blend 0.6 stays 0.4, because the room gives 0.3. A room out
    // of sight contributes nothing.
    blend = std::max(blend, weight * visibility * invadedRoomEnviropropBlend);
  }
  // Both this frame's blend and the last applied one must be negligible, so a fading look is
  // applied once more at its tiny final value before the work stops.
  if (blend < kLookNegligible && lastEnviroBlendFactor < kLookNegligible) return;
  lastEnviroBlendFactor = blend;
  if (!invadedRoomProperties) return;
  inside.Blend(inside, *invadedRoomProperties, blend);
  outside.Blend(outside, *invadedRoomProperties, invadedMechEnviropropBlend);
  const float pulse = Math::PingPong(Time::Now() * kPulseRate, 1.0f);
  const float eased =
      ZoUtil::EaseExp(pulse * baseEnviroTween, ZoUtil::EasingFunctions::EaseInOut, kPulseEasePower);
  // The two tints trade places over the pulse: at an eased value of 1 the light goes 40% towards
  // red and the shadow is left alone, and at 0 the light is left alone and the shadow goes 15%
  // towards black.
  inside.sceneLightColor = Lerp(inside.sceneLightColor, Color::Red(), eased * kPulseRedShare);
  inside.sceneShadowColor =
      Lerp(inside.sceneShadowColor, Color::Black(), (1.0f - eased) * kPulseShadowShare);
}

// The manager is registered for as long as it is enabled, not per lockdown. IsPermitted reads
// isLockedDown at each call, so starting or ending a lockdown needs no registration of its own.
void LarvaeInvasionManager::WhenEnabled() { VPAbilityPermission::Instance().AddRestricter(this); }

void LarvaeInvasionManager::WhenDisabled() {
  VPAbilityPermission::Instance().RemoveRestricter(this);
}

bool LarvaeInvasionManager::IsPermitted(VPRestrictableAbility ability) const {
  if (!isLockedDown) return true;
  return ability != VPRestrictableAbility::SwapPerspective &&
         ability != VPRestrictableAbility::ScrunchBud && !IsMechMovement(ability);
}

// The stamp is set when a lockdown ends, not when a larva gets in, so new invaders do not push the
// next lockdown back.
float LarvaeInvasionManager::TimeSinceLastInvasion() {
  return VPTimeInfo::Now() - lastLarvaeInvasionTS;
}

void LarvaeInvasionManager::SaveInvaderCount() const {
  VPGameData::LARVAEARENADATA->UpdateInvaderLarvaeCount(NumInvaderLarvae());
}

// The first invader needs no luck, and later ones need either priority or a roll below
// invaderSpawnChance: at 0.25, a roll of 0.1 spawns and 0.3 does not. Priority skips the roll but
// not the total limit or the enabling switch.
void LarvaeInvasionManager::ExecuteInvasionConsequences(bool prioritySpawnInterior,
                                                        Ref<LarvaeBody> triggeringInvader) {
  const bool wanted =
      invaderLarvae.empty() || prioritySpawnInterior || Random::Value() < invaderSpawnChance;
  if (NumInvaderLarvae() >= maxTotalInvaders || !invaderSpawningEnabled || !wanted) return;
  const Ref<InteriorLarvaeBrain> invader = SpawnInvaderLarvae(/*applyToSave=*/true);
  if (!invader) return;
  if (triggeringInvader) invader->body->arenaStats = triggeringInvader->arenaStats;
  const Ref<EnemyLarvaeBrain> cause =
      triggeringInvader ? triggeringInvader->FindComponent<EnemyLarvaeBrain>() : nullptr;
  // Raised after the stats are handed over, so listeners see the invader with those of the larva
  // that caused it. The cause is null when no triggering larva was given.
  onLarvaeInvades.Raise(*invader, cause ? cause.Get() : nullptr);
}

// The switch is tested in ExecuteInvasionConsequences alone. Restoring a save and
// SpawnEnoughInvadersToTriggerLockdown go straight to SpawnInvaderLarvae and still add larvae
// while it is off.
void LarvaeInvasionManager::DisableInteriorInvasion(bool killPreexisting) {
  if (killPreexisting) KillAllInvadingLarvae();
  invaderSpawningEnabled = false;
}

// Tests neither the total limit nor the enabling switch, which is up to the caller. It returns
// null when the pool has no free larva, and the list is then unchanged.
Ref<InteriorLarvaeBrain> LarvaeInvasionManager::SpawnInvaderLarvae(bool applyToSave) {
  const Ref<InteriorLarvaeBrain> larva = TakeLarvaeFromPool();
  if (larva) invaderLarvae.push_back(larva);
  if (applyToSave) SaveInvaderCount();
  // Its tree's start-up task places it in a prop of its room.
  return larva;
}

// A larva is free if it was never spawned or has been defeated. Living ones are passed over,
// whether loose or captured. A used larva is reset before it is spawned again, so its last life
// does not carry over. The caller must put the result on the invader or the captured list.
Ref<InteriorLarvaeBrain> LarvaeInvasionManager::TakeLarvaeFromPool() {
  for (const Ref<InteriorLarvaeBrain>& larva : larvaePool) {
    if (!larva || !larva->baseBrain) continue;
    EnemyLarvaeBrain& brain = *larva->baseBrain;
    if (brain.hasBeenSpawned && !brain.IsDefeated()) continue;
    if (brain.hasBeenSpawned) larva->DoReset();
    brain.SetSpawned(true, false);
    return larva;
  }
  return nullptr;
}

// Null means the body is not one of the pool's, and the event handlers then ignore it.
Ref<InteriorLarvaeBrain> LarvaeInvasionManager::FindPooled(const LarvaeBody& body) const {
  for (const Ref<InteriorLarvaeBrain>& larva : larvaePool) {
    if (larva && larva->baseBrain && larva->baseBrain->body.Get() == &body) return larva;
  }
  return nullptr;
}

// Walks a copy because the defeat handler erases from invaderLarvae during the loop, which would
// invalidate its iterators. Captured larvae are not touched. In a lockdown, the kill that reaches
// the end threshold ends it midway: with five invaders and a threshold of 2 that is the third, and
// the other two die after it.
void LarvaeInvasionManager::KillAllInvadingLarvae() {
  // Each kill takes the larva off the list through the defeat handler.
  const std::vector<Ref<InteriorLarvaeBrain>> invaders = invaderLarvae;
  for (auto it = invaders.rbegin(); it != invaders.rend(); ++it) {
    const Ref<InteriorLarvaeBrain>& larva = *it;
    if (larva && larva->baseBrain && !larva->baseBrain->IsDefeated()) {
      larva->body->Kill(false, false);
    }
  }
}

void LarvaeInvasionManager::SetLockedDown(bool shouldBeLockedDown) {
  // A second start would play the start twice and lose track of the first music.
  if (isLockedDown == shouldBeLockedDown) return;
  // Set before any sound, event or refresh, so that whatever asks during them already gets the new
  // state.
  isLockedDown = shouldBeLockedDown;
  const Ref<VPMusicManager> music = VPMusicManager::Find();
  if (shouldBeLockedDown) {
    if (sfx_lockdownBegin) sfx_lockdownBegin->PlayEvent(GetTransform());
    const Ref<VPMech> mech = VPPlayerGlobals::Mech;
    // Asked for at the start because IsPermitted refuses SwapPerspective from here until the
    // lockdown ends.
    if (VPGlobals::GetBodyMode() == BodyMode::Mech && mech && mech->transitioner) {
      mech->transitioner->FishEyeToData();
    }
    if (enableDefaultReactionDg) {
      if (music) music->MuteBaseMusic(true);
      if (lockdownMusic) musicEmitter = lockdownMusic->PlayEvent(GetTransform());
      // The handle is kept so that ending the lockdown can stop the routine, and so that grab
      // comments can hold off while it runs.
      npcChoreographyRoutine = GlobalCoroutineContainer::AddThread(C_NpcChoreography(), this);
    }
    onStartLockDown.Raise();
    RefreshDisplay();
    return;
  }
  lastLarvaeInvasionTS = VPTimeInfo::Now();
  if (sfx_lockdownEnded) sfx_lockdownEnded->PlayEvent(GetTransform());
  // The beginning conversation may still be going if the invaders died quickly. It is stopped
  // first because activeConvo holds one conversation and the ending is about to take its place.
  if (activeConvo && activeConvo->IsActive()) activeConvo->Stop();
  activeConvo = nullptr;
  if (enableDefaultReactionDg && !cbs_LockdownEnd.empty()) {
    if (const Ref<VPConversationBeatData> end = Wrapped(cbs_LockdownEnd, lockdownDgIndex)) {
      activeConvo = end->Play(this);
    }
    // Moves on only when the default reactions are on, so a lockdown ended by the override or by
    // the scheduler leaves the same pair for next time. With three pairs the index goes 0, 1, 2,
    // 0.
    lockdownDgIndex = (lockdownDgIndex + 1) % static_cast<int>(cbs_LockdownEnd.size());
  }
  // Asks the emitter and not enableDefaultReactionDg, because OverrideLockdown and AbortFromIss
  // clear that flag before they get here, although the lockdown may have begun with music.
  if (musicEmitter.IsPlaying()) {
    musicEmitter.Stop();
    if (music) music->MuteBaseMusic(false);
  }
  musicEmitter = nullptr;
  onEndLockDown.Raise();
  // The old request must be closed before the next call replaces activeIssRequest, or nothing here
  // could reach it any more. The new one is held back by IsLockdownDue, whose cooldown restarted
  // above.
  if (activeIssRequest) activeIssRequest->SetSequenceEnded();
  RegisterWithInteriorSequenceScheduler();
  // C_NpcChoreography waits on activeConvo, which may by now be the ending conversation. Left
  // running, it would wait that out and then send the roommates into hiding after the lockdown is
  // over.
  if (ZoExtensions::IsNonNullAndRunningOrPaused(npcChoreographyRoutine)) {
    npcChoreographyRoutine.Stop();
  }
  if (invaderUI) invaderUI->SetOverrideButtonEnabled(false);
  RefreshDisplay();
}

void LarvaeInvasionManager::RefreshDisplay() const {
  if (invaderUI) invaderUI->UpdateReadout();
}

// Each request serves one lockdown. The scheduler shares it and may hold it longer than this
// manager lives, so every callback tests self before using it. Without a stage manager no request
// is made, and no lockdown starts by itself.
void LarvaeInvasionManager::RegisterWithInteriorSequenceScheduler() {
  const Ref<VPStageManager> stage = VPStageManager::Find();
  if (!stage) return;
  const Ref<LarvaeInvasionManager> self = this;
  activeIssRequest = std::make_shared<InteriorSequenceRequest>(
      "Interior Larvae Invasion", InteriorSequenceScheduler::k_LarvaeFightPriority,
      std::vector<Roommate>(kRoommates.begin(), kRoommates.end()),
      [self] {
        if (self) self->SetLockedDown(true);
      },
      [self] {
        if (self) self->AbortFromIss();
      },
      InteriorSequenceRequest::InteriorSequenceType::Foreground,
      [self] { return self && self->IsLockdownDue(); });
  stage->GetInteriorSequenceScheduler().RequestInteriorSequence(activeIssRequest, false);
}

// All of these must hold at once: no lockdown running, enough invaders, sequences allowed for 15
// seconds, no transition playing and the cooldown over. If the last lockdown ended at 500 s, the
// next can be due just after 1700 s.
bool LarvaeInvasionManager::IsLockdownDue() const {
  if (isLockedDown || NumInvaderLarvae() < invaderLockdownThreshold) return false;
  const Ref<VPStageManager> stage = VPStageManager::Find();
  if (!stage || stage->GetInteriorSequenceScheduler().TimeSinceInteriorSequencesAllowed() <
                    kAllowedSequencesBeforeLockdown) {
    return false;
  }
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (mech && mech->transitioner && mech->transitioner->IsPlayingTransition()) return false;
  return TimeSinceLastInvasion() > kLockdownCooldown;
}

void LarvaeInvasionManager::AbortFromIss() {
  // Every kill ends the lockdown through the defeat handler, quietly.
  const bool wasEnabled = std::exchange(enableDefaultReactionDg, false);
  // The reactions are off during the kills because the kill that reaches the end threshold calls
  // SetLockedDown(false), which would otherwise start the ending conversation. The flag is put
  // back afterwards. Each kill also saves the new count, so these invaders do not return on
  // loading.
  KillAllInvadingLarvae();
  enableDefaultReactionDg = wasEnabled;
  if (ZoExtensions::IsNonNullAndRunningOrPaused(npcChoreographyRoutine)) {
    npcChoreographyRoutine.Stop();
  }
}

// Ends the lockdown with the remaining invaders alive and still on their lists. The cooldown
// restarts, so they cannot bring on another lockdown straight away however many they are. A bark
// replaces the ending conversation.
void LarvaeInvasionManager::OverrideLockdown() {
  if (!isLockedDown) return;
  const bool wasEnabled = std::exchange(enableDefaultReactionDg, false);
  SetLockedDown(false);
  enableDefaultReactionDg = wasEnabled;
  if (bc_OnOverrideLockdown) barkPlayer.PlayImmediately(bc_OnOverrideLockdown, true);
}

void LarvaeInvasionManager::SpawnEnoughInvadersToTriggerLockdown() {
  // Aims one above the threshold: at 8 with 3 present it spawns 6, making 9. With more than that
  // already inside the number is zero or less and nothing spawns, and a pool that runs dry gives
  // fewer.
  const int needed = invaderLockdownThreshold - NumInvaderLarvae() + 1;
  for (int i = 0; i < needed; ++i) SpawnInvaderLarvae(/*applyToSave=*/true);
  const Ref<VPStageManager> stage = VPStageManager::Find();
  if (!stage) return SetLockedDown(true);
  InteriorSequenceScheduler& scheduler = stage->GetInteriorSequenceScheduler();
  // When the scheduler is free to run a foreground sequence, the waiting request is left to start
  // the lockdown under its usual conditions. Otherwise it is withdrawn first, so that it cannot
  // fire on top of the lockdown forced here.
  if (scheduler.ForegroundInteriorSequenceCanBeTriggered()) return;
  if (activeIssRequest) scheduler.WithdrawRequest(activeIssRequest);
  SetLockedDown(true);
}

Routine LarvaeInvasionManager::C_NpcChoreography() {
  const Ref<RoommateBrain> daverud = RoommateOf(Roommate::Daverud);
  Ref<Transform> owlNeck;
  if (daverud && daverud->npc && daverud->npc->locomotion) {
    if (const Ref<DaverudNpcLocomotion> walk =
            daverud->npc->locomotion.As<DaverudNpcLocomotion>()) {
      if (walk->owlNeckJoint) owlNeck = walk->owlNeckJoint->GetTransform();
    }
  }
  for (const Roommate roommate : kRoommates) {
    if (!RoommateCoordinator::IsRoommateMilestoneUnlocked(roommate)) continue;
    const Ref<RoommateBrain> brain = RoommateOf(roommate);
    if (!brain || !brain->npc || !brain->npc->locomotion) continue;
    const Ref<NpcAttentionController> look = brain->npc->locomotion->GetLookAt();
    if (!look) continue;
    // Daverud looks at the data body's head and the others at Daverud's neck joint. Without that
    // joint the others keep whatever they were looking at.
    const Ref<Transform> target = roommate == Roommate::Daverud ? DataBodyHead() : owlNeck;
    if (target) look->SetTarget(VPSpatialTarget(target), false, kBaseLookPriority, false);
  }
  if (const Ref<VPConversationBeatData> begin = Wrapped(cbs_LockdownBegin, lockdownDgIndex)) {
    activeConvo = begin->Play(this);
    while (activeConvo && activeConvo->IsActive()) co_yield Wait::NextFrame();
  }
  co_yield SendRoommatesToHidingSpot();
}

RoutineHandle LarvaeInvasionManager::SendRoommatesToHidingSpot() {
  return GlobalCoroutineContainer::AddThread(C_SendRoommatesToHidingSpot(), this);
}

// Each roommate who is sent is followed by a wait, so four of them take 1.2 to 2.4 seconds in all.
// Those who are skipped cost no time, because the continue comes before the wait.
Routine LarvaeInvasionManager::C_SendRoommatesToHidingSpot() {
  for (const Roommate roommate : kRoommates) {
    if (!RoommateCoordinator::IsRoommateMilestoneUnlocked(roommate)) continue;
    const Ref<RoommateBrain> brain = RoommateOf(roommate);
    const Ref<Transform> spot = ByRoommate(roommateLockdownHunkerSpots, roommate);
    if (!brain || !brain->npc || !brain->npc->locomotion || !spot) continue;
    const Ref<BaseNpcLocomotion> walk = brain->npc->locomotion;
    if (const Ref<NpcAttentionController> look = walk->GetLookAt()) {
      if (const Ref<Transform> head = DataBodyHead()) {
        // Takes over from the look that C_NpcChoreography set, so on the way to hiding everyone
        // faces the data body.
        look->SetTarget(VPSpatialTarget(head), false, kBaseLookPriority, false);
      }
    }
    walk->AssignMovementTask(
        VPSpatialTarget(spot), /*projectTargetOnNav=*/true, [](bool) {},
        /*followIndefinitely=*/false, /*forceTeleport=*/false);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kHideStagger.RandomInRange(), this);
  }
}

bool LarvaeInvasionManager::TryPlayRoommateLarvaeComment() {
  if (!isLockedDown || VPTimeInfo::Now() < nextAllowedLockdownGrabBarkTs) return false;
  // Keeps comments from talking over the beginning conversation.
  if (ZoExtensions::IsNonNullAndRunningOrPaused(npcChoreographyRoutine)) return false;
  const Ref<Transform> head = DataBodyHead();
  const int start = Random::Range(0, static_cast<int>(kRoommates.size()));
  for (int step = 0; step < static_cast<int>(kRoommates.size()); ++step) {
    // Starting at random and wrapping tries each roommate once: a start of 2 gives Vuzi, Zodida,
    // Daverud, Rezovudov. The first who is met, present, near enough and has a comment speaks, and
    // the search ends there.
    const Roommate roommate = kRoommates[(start + step) % kRoommates.size()];
    if (!RoommateCoordinator::IsRoommateMilestoneUnlocked(roommate)) continue;
    const Ref<RoommateBrain> brain = RoommateOf(roommate);
    if (!brain || !brain->npc || brain->npc->IsCulled() || !head) continue;
    if (DistanceSquared(brain->npc->GetTransform()->GetPosition(), head->GetPosition()) >
        kCommentReach * kCommentReach) {
      continue;
    }
    const Ref<VPBarkContainer> comment = ByRoommate(bcs_commentOnGrabbedLarvae, roommate);
    if (!comment) continue;
    barkPlayer.TryInterrupt(comment, false, false);
    nextAllowedLockdownGrabBarkTs = VPTimeInfo::Now() + kCommentCooldown.RandomInRange();
    return true;
  }
  return false;
}

void LarvaeInvasionManager::OnPooledLarvaeGrabbed(LarvaeBody& /*larva*/) {
  TryPlayRoommateLarvaeComment();
}

void LarvaeInvasionManager::OnPooledLarvaeExitInfest(LarvaeBody& /*larva*/,
                                                     IInfestable& /*infested*/,
                                                     bool wasEvictedRudely) {
  // A larva that leaves its prop by itself draws no comment.
  if (wasEvictedRudely) TryPlayRoommateLarvaeComment();
}

// The pointer leads into roomsToLarvae and stays good while that vector keeps its size, which it
// does once waking has filled it.
LarvaeInvasionManager::RoomInvaders* LarvaeInvasionManager::FindRoom(
    const MechRoomPropManager& room) {
  for (RoomInvaders& entry : roomsToLarvae) {
    if (entry.room.Get() == &room) return &entry;
  }
  return nullptr;
}

std::vector<Ref<MechRoomPropManager>> LarvaeInvasionManager::GetRooms() const {
  std::vector<Ref<MechRoomPropManager>> rooms;
  rooms.reserve(roomsToLarvae.size());
  for (const RoomInvaders& entry : roomsToLarvae) rooms.push_back(entry.room);
  return rooms;
}

// The list is live and changes as larvae are moved or killed, so copy it before doing either in a
// loop over it.
const std::vector<Ref<InteriorLarvaeBrain>>& LarvaeInvasionManager::GetRoomInvaders(
    const MechRoomPropManager& room) const {
  for (const RoomInvaders& entry : roomsToLarvae) {
    if (entry.room.Get() == &room) return entry.larvae;
  }
  return kNoInvaders;
}

// A limit of 3 in a room with 2 infestable props gives 2. A room without such props gives 0 and so
// always counts as full.
int LarvaeInvasionManager::GetMaxLarvaeForRoom(const MechRoomPropManager& room) const {
  return std::min(maxInvadersPerRoom, static_cast<int>(room.infestableProps.size()));
}

// Tries each room once from a random start, passing over the main room, the current target and
// full rooms. On failure the target is cleared, which GetStartingMechInfestProp reads as having
// nowhere to put the larva.
bool LarvaeInvasionManager::ChooseNewTargetRoom(const MechRoomPropManager& mainRoom) {
  const size_t count = roomsToLarvae.size();
  if (count == 0) return false;
  const size_t start = Random::Index(count);
  for (size_t step = 0; step < count; ++step) {
    const RoomInvaders& entry = roomsToLarvae[(start + step) % count];
    if (entry.room == targetInvasionRoom || entry.room.Get() == &mainRoom) continue;
    if (static_cast<int>(entry.larvae.size()) >= GetMaxLarvaeForRoom(*entry.room)) continue;
    targetInvasionRoom = entry.room;
    return true;
  }
  targetInvasionRoom = nullptr;
  return false;
}

// Fills the main room first, then one target room at a time, changing target when that one is
// full. On false both outputs are null. Nothing is reserved here: a room's count grows when
// SetLarvaeAssignedRoom files the larva.
bool LarvaeInvasionManager::GetStartingMechInfestProp(Ref<VPObject>& startingProp,
                                                      Ref<MechRoomPropManager>& propRoom) {
  startingProp = nullptr;
  propRoom = nullptr;
  const Ref<MechRoomPropManager> mainRoom = propManager ? propManager->mainRoomProps : nullptr;
  if (!mainRoom) return false;
  if (static_cast<int>(GetRoomInvaders(*mainRoom).size()) < GetMaxLarvaeForRoom(*mainRoom)) {
    startingProp = mainRoom->GetRandomInfestableProp(false);
    if (!startingProp) return false;
    propRoom = mainRoom;
    return true;
  }
  const bool targetFull =
      !targetInvasionRoom || static_cast<int>(GetRoomInvaders(*targetInvasionRoom).size()) >=
                                 GetMaxLarvaeForRoom(*targetInvasionRoom);
  if (targetFull) ChooseNewTargetRoom(*mainRoom);
  if (!targetInvasionRoom) return false;
  startingProp = targetInvasionRoom->GetRandomInfestableProp(false);
  if (!startingProp) return false;
  propRoom = targetInvasionRoom;
  return true;
}

// Keeps each larva in at most one room's list, which is why the search can stop at the first
// match. A null room just takes it off. Staying in the same room returns early, without a refresh
// of the display.
void LarvaeInvasionManager::SetLarvaeAssignedRoom(Ref<InteriorLarvaeBrain> larvae,
                                                  Ref<MechRoomPropManager> newRoom) {
  for (RoomInvaders& entry : roomsToLarvae) {
    if (!Contains(entry.larvae, larvae)) continue;
    if (entry.room == newRoom) return;
    std::erase(entry.larvae, larvae);
    // Once its last invader has gone, the target room is given up, so the next overflow from the
    // main room picks afresh.
    if (entry.room == targetInvasionRoom && entry.larvae.empty()) targetInvasionRoom = nullptr;
    break;
  }
  if (newRoom) {
    if (RoomInvaders* entry = FindRoom(*newRoom)) entry->larvae.push_back(larvae);
  }
  if (larvae->baseBrain && !larvae->baseBrain->IsDefeated()) larvae->assignedRoom = newRoom;
  RefreshDisplay();
}

void LarvaeInvasionManager::OnPooledLarvaeEnterInfest(LarvaeBody& larva, IInfestable& infested) {
  const Ref<VPObject> object = infested.GetMb().As<VPObject>();
  if (!object) return;
  // The prop decides the room, not the larva's position. A host that is no VPObject, or that
  // belongs to no room's props, leaves the assignment as it was.
  const auto room = MechRoomPropManager::propsToManagers.find(object);
  if (room == MechRoomPropManager::propsToManagers.end()) return;
  if (const Ref<InteriorLarvaeBrain> pooled = FindPooled(larva)) {
    SetLarvaeAssignedRoom(pooled, room->second);
  }
}

void LarvaeInvasionManager::OnPooledLarvaeDropped(LarvaeBody& larva) {
  // A larva about to die is not filed again, since its defeat takes it off its room.
  if (larva.isMarkedForKill) return;
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  if (!rooms) return;
  const Ref<VPRoom> room =
      rooms->GetRoomForPosition(larva.GetHeadPosition(), VPSpaces::MechInterior);
  if (!room) return;
  const auto manager = MechRoomPropManager::roomsToPropManagers.find(room);
  if (manager == MechRoomPropManager::roomsToPropManagers.end()) return;
  if (const Ref<InteriorLarvaeBrain> pooled = FindPooled(larva)) {
    SetLarvaeAssignedRoom(pooled, manager->second);
  }
}

void LarvaeInvasionManager::OnPooledLarvaeDefeated(VPEnemy& enemy) {
  const Ref<EnemyLarvaeBrain> brain = Ref<VPEnemy>(&enemy).As<EnemyLarvaeBrain>();
  if (!brain) return;
  const Ref<InteriorLarvaeBrain> larva = FindPooled(*brain->body);
  if (!larva) return;
  // A pooled larva in play is on one of the two lists, so one that is not loose must be a captured
  // one.
  if (Contains(invaderLarvae, larva)) {
    std::erase(invaderLarvae, larva);
  } else {
    std::erase(capturedArenaLarvae, larva);
  }
  // Read before the larva is taken off its room, because the test below needs to know which room
  // it may have emptied.
  const Ref<MechRoomPropManager> room = larva->assignedRoom;
  SetLarvaeAssignedRoom(larva, nullptr);
  // Reaching the threshold is enough: at 2, the kill that leaves two invaders ends the lockdown.
  // The room-cleared sound is the other branch, so it does not play over the sound of the ending.
  if (isLockedDown && NumInvaderLarvae() <= invaderEndLockdownThreshold) {
    SetLockedDown(false);
  } else if (room && GetRoomInvaders(*room).empty() && sfx_roomCleared) {
    sfx_roomCleared->PlayEvent(GetTransform());
  }
  SaveInvaderCount();
  onInvaderKilled.Raise(NumInvaderLarvae());
  // Asks isLockedDown again because the kill may just have ended the lockdown. The button
  // therefore appears only when the end threshold is below 4: at 1, it comes up with four left and
  // stays until one is left.
  if (isLockedDown && NumInvaderLarvae() <= kOverrideOfferedAt && invaderUI &&
      !invaderUI->IsOverrideButtonEnabled()) {
    invaderUI->SetOverrideButtonEnabled(true);
  }
}

void LarvaeInvasionManager::MarkInvaderLarvaeAsCaptured(Ref<InteriorLarvaeBrain> brain) {
  if (!brain) return;
  std::erase(invaderLarvae, brain);
  if (!Contains(capturedArenaLarvae, brain)) capturedArenaLarvae.push_back(brain);
  SetLarvaeAssignedRoom(brain, nullptr);
  // Unlike a defeat, a capture does not look at the end threshold: the lockdown ends here only
  // when no invader is left loose.
  if (isLockedDown && invaderLarvae.empty()) SetLockedDown(false);
  SaveInvaderCount();
}

void LarvaeInvasionManager::MarkCapturedLarvaeAsInvader(Ref<InteriorLarvaeBrain> brain) {
  if (!brain) return;
  std::erase(capturedArenaLarvae, brain);
  if (!Contains(invaderLarvae, brain)) invaderLarvae.push_back(brain);
  // An escaped larva is filed under this room to begin with, and its next infesting or drop moves
  // it to the room it is really in. Without a prop manager it has no room.
  SetLarvaeAssignedRoom(brain, propManager ? propManager->bushUpperProps : nullptr);
  SaveInvaderCount();
}

void LarvaeInvasionManager::SpawnSavedLarvaeInPot(Ref<LarvaeStoragePot> pot,
                                                  const LarvaeArenaStats& stats) {
  const Ref<InteriorLarvaeBrain> larva = TakeLarvaeFromPool();
  if (!larva) {
    // The later pots are still restored; this one stays as it was saved.
    Log::Warning("{}: no interior larva left for the saved larva of {}", GetName(), pot->GetName());
    return;
  }
  const Vec3 above = pot->potCenter->GetPosition() + Vec3::Up() * kPotPlacementRise;
  larva->body->Teleport(VPTransform(above, Quat::Identity()), /*resetVelocity=*/true);
  larva->body->arenaStats = stats;
  // Filed as captured and not as an invader, so it has no room and the saved invader count is not
  // written.
  capturedArenaLarvae.push_back(larva);
  // Attached last, once the body has been moved to the pot and given its saved stats.
  pot->AttachLarvae(larva->baseBrain);
}

}  // namespace vp
