/*
 * Leads the player along the heap to the reception: steam, a fire in the mech, the arrival and a
 * hologram scene, after which the next milestone is loaded. SequenceBody is one straight script
 * that waits at flags set by the hooks, so a flag set early simply lets it pass its wait at once.
 * Beside it run C_PlaceVents, which drops vents and messages until the reception, and
 * C_NoSteamWhileLocked, which lives as long as the mech lock. LockMech and UnlockMech share
 * mechLocked and restrictions with those routines. CleanUpSequence undoes the hooks and the lock.
 */
#include "game/chapters/spa/reception/reception_sequence.h"

#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/chapters/interior/zozivo/rat_vent.h"
#include "game/chapters/interior/zozivo/roro_rat.h"
#include "game/chapters/spa/reception/asmr_soundbank.h"
#include "game/chapters/spa/steam/spa_steam_hazard.h"
#include "game/chapters/spa/steam/steam_manager.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/actions/lookupable_object.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/bosses/generator/grid/infinite_grid_biomes.h"
#include "game/enemies/bosses/generator/grid/infinite_grid_controller.h"
#include "game/mech/fire/fire_extinguisher.h"
#include "game/mech/fire/fire_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/interior/mech_prop_manager.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/shell/restrictions/restriction_controller.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/story/tasks/task_system.h"
#include "game/story/wrist/notification.h"
#include "game/story/wrist/notification_system.h"

namespace vp {

VP_DESCRIBE(ReceptionSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(daverud_backToPlaza, DG_ZozivoReactSteam, DG_RezovudovStartsFire, DG_DaverudFireStarted,
            extinguishSuccess, reception_Intro, reception_Detoxify);
  VP_FIELDS(environmentalCommentary, grabExtinguisherHurry, useExtinguisherHurry,
            wellnessWarehouseMessages, warehouseMessageTiming, zorMessage, derudMessage, spaMusic);
  VP_FIELDS(rezovudovASMR, holoRezovudov, steamParticleFX, steamHazardPool, index, asmrPool,
            GridController, FinalBiome, levelLoader);
  VP_OPERATIONS(SwitchedToRezovudovBiome, EnterFireArea, ReachReception, NearHologram,
                FireSteamVent, StartFire, FireExtinguished, FireIsBeingExtinguished);
  VP_READOUT("mechLocked", self.IsMechLocked());
  VP_READOUT("playASMR", self.CanPlayASMR());
  VP_READOUT("currentMessageIndex", self.GetCurrentMessageIndex());
}

namespace {

using Ability = VPRestrictableAbility;
using Tasks = AllTaksEnum;

constexpr Ability kLockedControls[] = {Ability::MechArmLevers, Ability::MechThrottle,
                                       Ability::MechJump, Ability::MechTurnPulleys};
constexpr float kDataEaterMusicFade = 4.0f;  // seconds
constexpr float kSpaMusicFade = 0.2f;        // seconds
constexpr float kHologramGrowTime = 2.0f;    // seconds
constexpr float kZozivoPause = 5.0f;         // seconds
constexpr float kSteamPause = 5.0f;          // seconds
constexpr float kLoadDelay = 2.0f;           // seconds

/// The point `ahead` metres in front of the mech, on the ground.
Vec3 AheadOfMech(float ahead) {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  // Without a mech the result is the world origin, so callers place their effects there instead of
  // failing.
  if (!mech || !mech->motionRoot) return Vec3::Zero();
  const Ref<Transform> root = mech->motionRoot;
  // Height is dropped, not kept relative to the mech: from (10, 3, 20) facing +Z, 5 m ahead gives
  // (10, 0, 25).
  return (root->GetPosition() + root->GetForward() * ahead).WithY(0.0f);
}

void SetLookupableActive(std::string_view lookupId, bool active) {
  Ref<LookupableObject> found;
  // An id that isn't found is passed over silently.
  if (LookupableObject::GetFromId(lookupId, found, true))
    found->GetSceneObject()->SetActive(active);
}

void AddTask(Tasks task, float time, int position) { TaskSystem::AddTask(task, time, position); }
void CompleteTask(Tasks task) { TaskSystem::TaskWasCompleted(task, Time::Now()); }

}  // namespace

// --- Hooks ---

void ReceptionSequence::FireSteamVent() {
  if (steamParticleFX) steamParticleFX->Activate();
}

void ReceptionSequence::StartFire() {
  const Ref<FireManager> fires = FireManager::GetInstance();
  // fireStarted is set only if an object really caught fire. IsFireDealtWith relies on that to let
  // the sequence go on when nothing could burn.
  if (fires && fires->SetRandomObjectOnFire()) fireStarted = true;
}

void ReceptionSequence::EveryFrame() {
  // The effect follows the mech all the time, so FireSteamVent only has to activate it and the
  // burst appears in front of the player.
  if (steamParticleFX) steamParticleFX->GetTransform()->SetPosition(AheadOfMech(k_steamFxAhead));
}

// --- Speaking ---

RoutineHandle ReceptionSequence::Speak(const Ref<VPNpc>& speaker, Ref<VPDialogueData> line) {
  // Returns an empty routine instead of null, so the body can co_yield the result without checking
  // speaker and line each time.
  if (!speaker || !speaker->dialogueSource || !line)
    return GlobalCoroutineContainer::EmptyCoroutine();
  return speaker->dialogueSource->PlayAndAwaitDialogue(line);
}

void ReceptionSequence::SendMessage(const std::string& text, int avatar) {
  // Without a wrist system the message is dropped; it isn't kept for later.
  if (const Ref<NotificationSystem> wrist = NotificationSystem::instance) {
    wrist->AddNotification(text, static_cast<Notification::Avatar>(avatar), false);
  }
}

// --- The body ---

void ReceptionSequence::Initialize() {
  if (environmentalCommentary) environmentReminders = environmentalCommentary->MakeInstance();
  if (grabExtinguisherHurry) grabExtinguisherInstance = grabExtinguisherHurry->MakeInstance();
  if (useExtinguisherHurry) useExtinguisherInstance = useExtinguisherHurry->MakeInstance();
  Ref<VPNpc> found;
  VPDirectory::GetReference(NpcIdentity::Zozivo, found);
  zozivo = found;
  zozivoScript = zozivo ? zozivo->FindComponent<RoroRat>() : nullptr;
  // Cleared between the two lookups, so that a failed search for Daverud can't leave Zozivo in his
  // place.
  found = nullptr;
  VPDirectory::GetReference(NpcIdentity::Daverud, found);
  daverud = found;
  if (const Ref<FireManager> fires = FireManager::GetInstance()) {
    // These two hooks are taken off again in CleanUpSequence; keep both places in step.
    fires->OnExtinguish.AddUnique(*this, &ReceptionSequence::FireExtinguished);
    fires->OnExtinguishing.AddUnique(*this, &ReceptionSequence::FireIsBeingExtinguished);
  }
  // Only warns: with 3 texts and 5 timings, the last two timings still run out, but
  // SendNextMessage posts nothing for them.
  if (wellnessWarehouseMessages.size() < warehouseMessageTiming.size()) {
    Log::Warning("{}: wellnessWarehouseMessages has {} texts for {} timings; the rest are skipped",
                 GetSceneObject()->GetPath(), wellnessWarehouseMessages.size(),
                 warehouseMessageTiming.size());
  }
  if (steamHazardPool.empty()) {
    Log::Warning("{}: steamHazardPool is empty, so no vents burst along the heap",
                 GetSceneObject()->GetPath());
  }
}

// The order of the steps is the story's order. Missing speakers, lines and conversations are
// skipped, so a gap in the content shortens the scene, while the flag waits still hold it until
// the player gets there.
Routine ReceptionSequence::SequenceBody() {
  Initialize();
  AddTask(Tasks::Heap1_move_forward, Time::Now(), TaskSystem::kAppend);
  co_yield Speak(daverud, daverud_backToPlaza);

  // Stays on for the whole walk and is switched off once the reception is reached.
  SetLookupableActive("BackstageAudio", true);
  Ref<LookupableObject> dataEater;
  if (LookupableObject::GetFromId("CinematicDataEater", dataEater, true)) {
    if (const Ref<VPMusicEvent> music = dataEater->FindComponent<VPMusicEvent>()) {
      music->Stop(kDataEaterMusicFade);
    }
  }
  SendMessage(zorMessage, static_cast<int>(Notification::Avatar::Zor));

  while (!reachedRezovudovBiome) co_yield Wait::NextFrame();
  // Runs beside the body from here on, and ends by itself when reachedReception is set.
  Run(C_PlaceVents());
  AddTask(Tasks::Heap1_into_Wellness, Time::Now(), TaskSystem::kAppend);

  float reminderTime = 0.0f;
  while (environmentReminders && !environmentReminders->IsFinished()) {
    reminderTime += Time::Delta();
    // From this point PlaceNextVent may ask asmrPool for whispers; before it, the vents burst
    // without them.
    if (reminderTime > k_asmrDelay) playASMR = true;
    environmentReminders->Tick(Time::Delta(), daverud ? daverud->dialogueSource : nullptr);
    co_yield Wait::NextFrame();
  }

  Ref<RatVent> cockpitVent;
  // Needs both the rat's script and the cockpit vent; otherwise the appearance is left out and the
  // line below still plays.
  if (zozivoScript && VPDirectory::GetReference(RatVentId::MainRoom_Cockpit, cockpitVent)) {
    co_yield Run(zozivoScript->AppearInVent(cockpitVent));
  }
  co_yield Speak(zozivo, DG_ZozivoReactSteam);
  co_yield Delay(kZozivoPause);

  while (!inFireRange) co_yield Wait::NextFrame();
  AddTask(Tasks::Heap1_Put_out_Fire, Time::Now(), TaskSystem::kAppend);
  FireSteamVent();
  if (SteamManager::i) SteamManager::i->OnPlayerEnterSteam();
  co_yield Delay(kSteamPause);

  FireSteamVent();
  co_yield Speak(rezovudovASMR, DG_RezovudovStartsFire);
  StartFire();
  // The lock has to come before C_NoSteamWhileLocked is started, because that routine leaves its
  // loop as soon as mechLocked is false.
  LockMech();
  co_yield Speak(daverud, DG_DaverudFireStarted);
  // OnPlayerEnterSteam was called for the steam before the fire. The hazard flag is cleared here
  // and kept clear by the routine below while the player can't drive away.
  if (SteamManager::i) SteamManager::i->insideFogHazard = false;
  Run(C_NoSteamWhileLocked());

  while (!IsFireDealtWith()) {
    if (grabExtinguisherInstance) {
      grabExtinguisherInstance->Tick(Time::Delta(), daverud ? daverud->dialogueSource : nullptr);
    }
    co_yield Wait::NextFrame();
  }
  if (daverud && daverud->dialogueSource && extinguishSuccess) {
    // Not awaited, so the controls come back and the biome changes while Daverud is still
    // speaking.
    daverud->dialogueSource->PlayDialogueImmediately(extinguishSuccess, nullptr, true);
  }
  if (GridController && FinalBiome) GridController->SetNewBiome(FinalBiome);
  // Clearing mechLocked also ends C_NoSteamWhileLocked on its next check.
  UnlockMech();
  CompleteTask(Tasks::Heap1_Put_out_Fire);

  while (!reachedReception) co_yield Wait::NextFrame();
  SetLookupableActive("BackstageAudio", false);
  if (reception_Intro) co_yield reception_Intro->PlayAndAwait(this);

  SendMessage(derudMessage, static_cast<int>(Notification::Avatar::Derud));
  if (const Ref<VPMusicManager> music = VPMusicManager::Find(); music && spaMusic) {
    music->PlayMusic(spaMusic, kSpaMusicFade);
  }

  while (!nearHologram) co_yield Wait::NextFrame();
  if (holoRezovudov) {
    const Ref<Transform> hologram = holoRezovudov;
    // Set to zero before the tween, so the hologram isn't seen at full size first. The elastic
    // ease shoots past full size and swings back before it settles.
    hologram->SetLocalScale(Vec3::Zero());
    co_yield ZoExtensions::zoTween(
        this,
        [hologram](float t) {
          hologram->SetLocalScale(Vec3::One() * Easing::easeOutElastic(0.0f, 1.0f, t));
        },
        kHologramGrowTime);
  }

  // The body doesn't release this second lock; CleanUpSequence does, through UnlockMech.
  LockMech();
  FireSteamVent();
  if (reception_Detoxify) {
    const BeatInstancePtr detoxify = reception_Detoxify->Play(this);
    while (detoxify->IsActive()) co_yield Wait::NextFrame();
  }
  FireSteamVent();
  CompleteTask(Tasks::Heap1_move_forward);
  co_yield Delay(kLoadDelay);
  CompleteTask(Tasks::Heap1_into_Wellness);
  if (levelLoader) levelLoader->LoadMilestone();
}

// Polled every frame by the body. If an object burns although StartFire lit none, the early exit
// doesn't apply and the extinguisher is needed all the same.
bool ReceptionSequence::IsFireDealtWith() const {
  const Ref<FireManager> fires = FireManager::GetInstance();
  const int burning = fires ? fires->GetNumObjectsBurning() : 0;
  // No flammable object was free: there is nothing to put out.
  if (!fireStarted && burning == 0) return true;
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  const Ref<FireExtinguisher> extinguisher =
      mech && mech->propManager ? mech->propManager->fireExtinguisher : nullptr;
  const bool holding = extinguisher && extinguisher->extinguisherObject &&
                       extinguisher->extinguisherObject->IsGrabbedByPlayer();
  // All three must be true in the same frame: with the fire out but the extinguisher let go, the
  // result is false until the player holds it again.
  return holding && extinguisherUsed && fireExtinguished;
}

// --- Vents and messages along the walk ---

Routine ReceptionSequence::C_PlaceVents() {
  // Spacing is the straight line from the last placement, starting where the mech stands when this
  // routine begins, so the first vent comes only after k_ventSpacing has been covered.
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  Vec3 lastPlacement = mech ? mech->GetRootPosition() : Vec3::Zero();
  int placements = 0;
  float messageTimer = 0.0f;
  while (!reachedReception) {
    if (mech && mech->motionRoot &&
        (mech->motionRoot->GetPosition() - lastPlacement).Length() > k_ventSpacing) {
      lastPlacement = mech->motionRoot->GetPosition();
      PlaceNextVent(placements);
      // Counts every turn, including those where PlaceNextVent found an empty slot, so the whisper
      // rhythm follows distance and not the vents that burst.
      ++placements;
    }
    messageTimer += Time::Delta();
    // The timer restarts with each message, so the timings are gaps and not times since the start:
    // 30 and 20 give messages at about 30 s and 50 s.
    if (currentMessageIndex < static_cast<int>(warehouseMessageTiming.size()) &&
        messageTimer > warehouseMessageTiming[static_cast<size_t>(currentMessageIndex)]) {
      SendNextMessage();
      messageTimer = 0.0f;
    }
    co_yield Wait::NextFrame();
  }
}

void ReceptionSequence::PlaceNextVent(int placement) {
  // Also guards the remainders below, which would divide by zero on an empty pool.
  if (steamHazardPool.empty()) return;
  // index is a described field and may hold a value outside the pool, so it is wrapped first. With
  // 4 vents, -1 gives -1 + 4 = 3, and 6 gives 2. The added size is needed because the remainder of
  // a negative number is negative in C++.
  index = ((index % static_cast<int>(steamHazardPool.size())) +
           static_cast<int>(steamHazardPool.size())) %
          static_cast<int>(steamHazardPool.size());
  const Ref<SpaSteamHazard> vent = steamHazardPool[static_cast<size_t>(index)];
  // Moves on before the null check, so an empty slot costs one turn instead of stopping at the
  // same place each time. Once around the pool, the first vent is moved and used again.
  index = (index + 1) % static_cast<int>(steamHazardPool.size());
  if (!vent) return;
  // Moved before it is activated, so the burst happens at the new place.
  vent->GetTransform()->SetPosition(AheadOfMech(k_ventAhead));
  vent->Activate();
  // Placement 0 qualifies too: a step of 3 would give 0, 3, 6. TryPlayASMR may still decline while
  // Rezovudov is speaking, and the next try is then a full step later.
  if (playASMR && placement % k_asmrEveryNthVent == 0 && asmrPool) asmrPool->TryPlayASMR(*vent);
}

void ReceptionSequence::SendNextMessage() {
  const size_t message = static_cast<size_t>(currentMessageIndex);
  // Advances before the bounds check; otherwise a timing without a text would be tried over and
  // over and later ones never reached.
  ++currentMessageIndex;
  if (message >= wellnessWarehouseMessages.size()) return;
  SendMessage(wellnessWarehouseMessages[message],
              static_cast<int>(Notification::Avatar::WellnessWarehouse));
}

// --- Locking the mech ---

void ReceptionSequence::LockMech() {
  mechLocked = true;
  // UnlockMech leaves restrictions pointing at the old controller, and a lock may also follow a
  // lock. The old one is withdrawn first, so its limits don't stay registered beside those of the
  // new controller.
  if (restrictions) {
    restrictions->RemoveRestrictions(kLockedControls);
    restrictions->RemoveRestriction(Ability::SwapPerspective);
    VPAbilityPermission::Instance().RemoveRestricter(restrictions);
  }
  restrictions = GetSceneObject()->AddComponent<RestrictionController>();
  restrictions->SetRestrictions(kLockedControls);
  VPAbilityPermission::Instance().AddRestricter(restrictions);
  // A wait left from an earlier lock is stopped, so that only one routine can add the perspective
  // restriction.
  swapRestriction.StopIfActive();
  swapRestriction = Run(C_RestrictSwapOnceInDataBody());
}

// Perspective swapping is barred only once the player is in the Data body. Barring it at once
// would hold a player who is in another body there for the whole lock.
Routine ReceptionSequence::C_RestrictSwapOnceInDataBody() {
  while (VPGlobals::GetBodyMode() != BodyMode::Data) co_yield Wait::NextFrame();
  // Checked again after the wait, because the lock may have been lifted in the meantime.
  if (restrictions && mechLocked) restrictions->SetRestriction(Ability::SwapPerspective);
}

// Can be called without a lock, when there is no controller yet, and twice for the same one: after
// the fire and again from CleanUpSequence if the sequence ends before the hologram.
void ReceptionSequence::UnlockMech() {
  mechLocked = false;
  // Stopped before the restrictions are removed, or the waiting routine could put the perspective
  // restriction back.
  swapRestriction.StopIfActive();
  if (!restrictions) return;
  restrictions->RemoveRestrictions(kLockedControls);
  restrictions->RemoveRestriction(Ability::SwapPerspective);
  VPAbilityPermission::Instance().RemoveRestricter(restrictions);
}

Routine ReceptionSequence::C_NoSteamWhileLocked() {
  // Looks every frame because the flag can be set again while the mech stands in steam; clearing
  // it once at the start wouldn't last.
  while (mechLocked) {
    if (SteamManager::i && SteamManager::i->insideFogHazard) {
      SteamManager::i->insideFogHazard = false;
    }
    co_yield Wait::NextFrame();
  }
}

// --- Ends ---

void ReceptionSequence::CleanUpSequence() {
  if (const Ref<FireManager> fires = FireManager::GetInstance()) {
    fires->OnExtinguish.Remove(*this, &ReceptionSequence::FireExtinguished);
    fires->OnExtinguishing.Remove(*this, &ReceptionSequence::FireIsBeingExtinguished);
  }
  // Runs however far the body got, so a sequence cut short during the fire or the hologram scene
  // still gives the controls back.
  UnlockMech();
  VPSequenceBigCoroutine::CleanUpSequence();
}

void ReceptionSequence::WhenDestroyed() {
  // Lets routines that test the flag, such as C_NoSteamWhileLocked, see the lock as over before
  // the base is torn down.
  mechLocked = false;
  VPSequenceBigCoroutine::WhenDestroyed();
}

}  // namespace vp
