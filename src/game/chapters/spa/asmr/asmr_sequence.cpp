/*
 * Runs three talking sections, steaming, fissure and belly, as coroutines beside a main body that
 * just waits for finishedSequence. Each section moves the checkpoint and hands its conversation to
 * PlayAsActive, which silences the one before. Steam that hits the mech during the first section
 * can start one fire inside it; in the belly, a timer sends ribbons and steam at the mech until it
 * leaves, which plays the exit conversation and finishes the sequence. FireSequence is a separate
 * component that narrates a given fire, from the announcement to its end.
 */
#include "game/chapters/spa/asmr/asmr_sequence.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/chapters/spa/asmr/asmr_curtains.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/chapters/spa/steam/steam_manager.h"
#include "game/chapters/spa/yoga/spa_platform_mover.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/robots/spa/spa_steam_projectile.h"
#include "game/mech/fire/fire_extinguisher.h"
#include "game/mech/fire/fire_hazard.h"
#include "game/mech/fire/fire_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/interior/mech_prop_manager.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/vp_spaces.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"

namespace vp {

VP_DESCRIBE(ASMRSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(spawnpoints, steamConversation, fissureConversation, bellyConversation,
            exitConversation, fireHurryUp, platforms, curtain, cushions, floor, ribbonCurtains,
            steamSpawners, steamSpawnTimer, steamSpawnCooldown, onFireStarted);
  VP_OPERATIONS(SetCheckPoint, SteamHitMech, ShootSteam, SteamingSequence, FissureSequence,
                BellySequence, ExitBelly);
  VP_READOUT("activeCheckpoint", EnumName(self.GetActiveCheckpoint()));
  VP_READOUT("insideBelly", self.IsInsideBelly());
}

VP_DESCRIBE(FireSequence, Component) {
  VP_FIELDS(fireNarration);
  VP_OPERATIONS(FireNarrationSequence);
}

namespace {

constexpr float kBellyOpeningWait = 2.0f;  // seconds
constexpr float kCurtainRiseTime = 2.0f;   // seconds
constexpr float kCurtainRise = 20.0f;      // metres
constexpr float kCurtainSpin = 100.0f;     // degrees a second
constexpr float kCushionSink = 1.0f;       // metres
constexpr float kFloorGrowTime = 3.0f;     // seconds
constexpr float kFloorScale = 50.0f;
constexpr float kSwaddleSteamDelay = 2.0f;  // seconds
constexpr float kSteamRing = 20.0f;         // metres from the mech
constexpr float kSteamHeight = 1.0f;        // metres above the mech's root
constexpr float kSelfAhead = 15.0f;         // metres
constexpr float kSelfYawSpread = 45.0f;     // degrees either way
constexpr float kAnnounceWait = 1.0f;       // seconds
constexpr float kAlmostOut = 0.5f;          // burnt amount

bool MechRoot(Vec3& position) {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech || !mech->motionRoot) return false;
  position = mech->GetRootPosition();
  return true;
}

}  // namespace

// --- The body ---

Routine ASMRSequence::SequenceBody() {
  // Paired with the removal in CleanUpSequence, which must name the same method.
  if (const Ref<SteamManager> steam = SteamManager::i) {
    steam->OnSteamHitMech.Add(*this, &ASMRSequence::SteamHitMech);
  }
  if (fireHurryUp) fireHurryInstance = fireHurryUp->MakeInstance();
  if (const Ref<FireManager> fires = FireManager::GetInstance(); fires && mechInteriorContents) {
    // StartFire takes the front of this pool, so the order in which objects are added decides what
    // burns.
    for (const Ref<VPObject>& object : mechInteriorContents->FindAllInChildren<VPObject>()) {
      fires->flammableObjectPool.push_back(object);
    }
  }
  while (!finishedSequence) co_yield Wait::NextFrame();
}

void ASMRSequence::CleanUpSequence() {
  VPSequenceBigCoroutine::CleanUpSequence();
  if (const Ref<SteamManager> steam = SteamManager::i) {
    steam->OnSteamHitMech.Remove(*this, &ASMRSequence::SteamHitMech);
  }
  // Cut short, as the belly's scoop does when the mech gets there first, the rooms fall silent and
  // stop swaddling: the scoop needs the speakers, and carries the mech far from the rooms.
  if (playbackState == PlaybackState::Aborted) {
    // A sequence that finished by itself skips this, so the exit conversation started just before
    // the finish can play on.
    StopTalking();
    bellySection.StopIfActive();
  }
}

void ASMRSequence::StopTalking() {
  if (activeConversation && activeConversation->IsActive()) activeConversation->Stop();
}

// The checkpoint's enum value is its index in spawnpoints, so the two orders must match. A missing
// entry is logged and leaves the scene manager's checkpoint alone, yet activeCheckpoint still
// advances.
void ASMRSequence::SetCheckPoint(Checkpoint checkpoint) {
  const auto index = static_cast<size_t>(checkpoint);
  if (index >= spawnpoints.size() || !spawnpoints[index]) {
    Log::Error("{}: spawnpoints has no entry {} for the {} checkpoint", GetSceneObject()->GetPath(),
               index, EnumName(checkpoint));
  } else {
    // The level's root: the one that came up last, as every scene event's checkpoint uses.
    VPSceneManager::SetCheckpoint(spawnpoints[index], false);
  }
  activeCheckpoint = checkpoint;
}

Ref<FireHazard> ASMRSequence::StartFire() {
  const Ref<FireManager> fires = FireManager::GetInstance();
  // The empty test has to come first, since front() on an empty vector is undefined. Callers get
  // null when nothing could be lit.
  if (!fires || fires->flammableObjectPool.empty() || !fires->flammableObjectPool.front()) {
    return nullptr;
  }
  return fires->StartFireAtObject(*fires->flammableObjectPool.front(), false);
}

void ASMRSequence::ShootSteam() {
  Vec3 root;
  if (!MechRoot(root)) return;
  if (steamSpawners.empty() || !steamSpawners.front()) {
    Log::Error("{}: steamSpawners is empty", GetSceneObject()->GetPath());
    return;
  }
  const Ref<Transform> spawner = steamSpawners.front()->GetTransform();
  const Vec3 around = Random::UnitVector() * kSteamRing;
  // Only x and z of the random direction are used, so the spawner lands at most 20 metres out: a
  // direction with a y of 0.6 leaves 0.8 of the ring, or 16 metres.
  spawner->SetPosition(root + Vec3(around.x, kSteamHeight, around.z));

  // MechRoot succeeded above, so both the mech and its motionRoot exist here.
  const Ref<Transform> facing = VPPlayerGlobals::Mech->motionRoot;
  const Quat yaw = Quat::AngleAxis(Random::Range(-kSelfYawSpread, kSelfYawSpread), Vec3::Up());
  // The sequence's own object moves too, to 15 metres from the mech, within 45 degrees of straight
  // ahead.
  GetTransform()->SetPosition(root + yaw * facing->GetForward() * kSelfAhead);

  // Flattened so that the steam is aimed level. A spawner right on top of the mech has no
  // direction to normalize and keeps its old rotation.
  const Vec3 toMech = (root - spawner->GetPosition()).WithY(0.0f);
  if (toMech.Length() > 0.0f) spawner->SetRotation(Quat::LookRotation(toMech.Normalized()));
  steamSpawners.front()->SpawnSteam();
}

void ASMRSequence::PlayAsActive(const Ref<VPConversationBeatData>& beat) {
  // One section talks at a time: a section reached while the last one still talks takes over, as
  // the last one would otherwise keep the speakers it reserved.
  if (activeConversation && activeConversation->IsActive()) activeConversation->Stop();
  // Without a beat the active conversation is null, which C_Steaming treats as already over.
  activeConversation = beat ? beat->Play(this) : nullptr;
}

// --- The sections ---

void ASMRSequence::SteamingSequence() { GlobalCoroutineContainer::AddThread(C_Steaming(), this); }
void ASMRSequence::FissureSequence() { GlobalCoroutineContainer::AddThread(C_Fissure(), this); }
void ASMRSequence::BellySequence() {
  // The handle is kept so that CleanUpSequence can stop the belly when the sequence is aborted.
  bellySection = GlobalCoroutineContainer::AddThread(C_Belly(), this);
}

Routine ASMRSequence::C_Steaming() {
  SetCheckPoint(Checkpoint::steaming);
  PlayAsActive(steamConversation);
  // A copy, because a later section replaces activeConversation. This loop watches its own
  // conversation and ends once that one finishes or is stopped.
  const BeatInstancePtr conversation = activeConversation;
  int firesStarted = 0;
  Ref<FireHazard> fire;
  bool fireInMech = false;
  while (conversation && conversation->IsActive()) {
    // One fire at most comes from this section. The hit is used up even if nothing caught light,
    // so another try needs another hit.
    if (firesStarted == 0 && steamHitMech) {
      // Only a fire that really started counts: the pool's first object may burn already.
      fire = StartFire();
      if (fire) {
        ++firesStarted;
        fireInMech = true;
        onFireStarted.Raise(fire);
      }
      steamHitMech = false;
    }
    if (fireInMech) {
      // Once the fire is out this stays false, and the hurry-up lines are no longer ticked.
      fireInMech = fire && fire->IsActiveFire();
      if (fireHurryInstance)
        fireHurryInstance->Tick(Time::Delta(), SpaLevelController::DaverudSource());
    }
    co_yield Wait::NextFrame();
  }
}

Routine ASMRSequence::C_Fissure() {
  SetCheckPoint(Checkpoint::fissuring);
  for (const Ref<SpaPlatformMover>& platform : platforms) {
    if (platform) platform->Initialize();
  }
  PlayAsActive(fissureConversation);
  // This yield also makes the function a coroutine; with no co_yield left in it, it would be a
  // plain function that returns nothing.
  co_yield Wait::NextFrame();
}

Routine ASMRSequence::C_Belly() {
  // Cleared before the opening waits, so that an exit made during them is still seen afterwards.
  hasLeftBelly = false;
  SetCheckPoint(Checkpoint::belly);
  PlayAsActive(bellyConversation);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBellyOpeningWait, this);
  // Waits for the whole fade, so swaddling can't begin until about 7 seconds in: 2 of opening, 2
  // of curtain and 3 of floor, the last only when there is a floor.
  co_yield GlobalCoroutineContainer::AddThread(FadeOutInitialRoom(), this);
  MechRoot(lastPos);
  // The exit's trigger fires once: a mech that went through it during the opening has left.
  insideBelly = !hasLeftBelly;
  while (true) {
    if (!insideBelly) {
      // Takes over from the belly conversation if that is still talking. The flag set next lets
      // SequenceBody return.
      PlayAsActive(exitConversation);
      finishedSequence = true;
      co_return;
    }
    steamSpawnTimer -= Time::Delta();
    if (steamSpawnTimer < 0.0f) {
      // Restarts from the full cooldown, whatever the overshoot: a timer of 0.01 after a 0.02
      // second frame is at -0.01, fires, and is set back to steamSpawnCooldown.
      steamSpawnTimer = steamSpawnCooldown;
      // Runs on its own thread, so its two-second delay holds up neither this timer nor the check
      // for leaving.
      GlobalCoroutineContainer::AddThread(SwaddlePlayer(), this);
    }
    co_yield Wait::NextFrame();
  }
}

Routine ASMRSequence::FadeOutInitialRoom() {
  const Vec3 curtainFrom = curtain ? curtain->GetPosition() : Vec3::Zero();
  const Vec3 cushionsFrom = cushions ? cushions->GetPosition() : Vec3::Zero();
  // Local handles are captured by value in the tween; naming the members there would read them
  // through this instead.
  const Ref<Transform> curtainPart = curtain;
  const Ref<Transform> cushionsPart = cushions;
  co_yield ZoExtensions::zoTween(
      this,
      [=](float t) {
        if (curtainPart) {
          // Height is worked out from the starting position and t, so frame times can't make it
          // drift. The ease-out is fast at first: halfway through, the curtain is 15 of its 20
          // metres up.
          curtainPart->SetPosition(curtainFrom +
                                   Vec3::Up() * Easing::easeOutQuad(0.0f, kCurtainRise, t));
          // The spin, by contrast, adds up frame by frame, to about 200 degrees over the two
          // seconds.
          curtainPart->SetRotation(Quat::AngleAxis(kCurtainSpin * Time::Delta(), Vec3::Up()) *
                                   curtainPart->GetRotation());
        }
        if (cushionsPart)
          cushionsPart->SetPosition(
              Lerp(cushionsFrom, cushionsFrom - Vec3::Up() * kCushionSink, t));
      },
      kCurtainRiseTime);
  if (!floor) co_return;
  const Ref<Transform> floorPart = floor;
  const Vec3 floorFrom = floor->GetLocalScale();
  // Starts only after the curtain's tween has ended, and grows the floor from its present scale to
  // 50 on each axis.
  co_yield ZoExtensions::zoTween(
      this,
      [=](float t) { floorPart->SetLocalScale(Lerp(floorFrom, Vec3::One() * kFloorScale, t)); },
      kFloorGrowTime);
}

Routine ASMRSequence::SwaddlePlayer() {
  Log::Info("this was called");
  Ref<RibbonCurtain> lowered;
  // The first free ribbon in list order is taken. If all are busy the steam still comes, just
  // without a ribbon.
  for (const Ref<RibbonCurtain>& ribbon : ribbonCurtains) {
    if (ribbon && ribbon->isAvailable()) {
      lowered = ribbon;
      break;
    }
  }
  if (lowered) {
    Log::Info("try lower curtain");
    Vec3 root;
    if (MechRoot(root)) lowered->GetTransform()->SetPosition(root);
    // This only sets a flag that the ribbon reads in its own update, so the rotation and loop set
    // below are in place before it flies.
    lowered->TryLower();
    lowered->GetTransform()->SetRotation(Quat::AngleAxis(Random::Range(0.0f, 360.0f), Vec3::Up()));
    lowered->loop = true;
    MechRoot(lastPos);
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kSwaddleSteamDelay, this);
  ShootSteam();
  // The ribbon circles through the delay, then finishes its present circle and flies out.
  if (lowered) lowered->loop = false;
}

// --- Daverud on a fire ---

void FireSequence::FireNarrationSequence(Ref<FireHazard> fire) {
  GlobalCoroutineContainer::AddThread(C_FireNarration(fire), this);
}

// Being in the interior space isn't enough: the body mode must also be other than Mech. With no
// player globals to ask, the space alone decides.
bool FireSequence::IsPlayerInside() {
  const Ref<VPPlayer> player = VPGlobals::GetPlayer();
  if (!player || player->GetCurrentSpace() != VPSpaces::MechInterior) return false;
  const Ref<VPPlayerGlobals> globals = VPPlayerGlobals::I;
  return !globals || globals->GetBodyMode() != BodyMode::Mech;
}

RoutineHandle FireSequence::Say(size_t line) {
  const Ref<VPDialogueSource> daverud = SpaLevelController::DaverudSource();
  if (line >= fireNarration.size() || !fireNarration[line] || !daverud) {
    Log::Error("{}: fireNarration has no line {}", GetSceneObject()->GetPath(), line);
    // An empty coroutine gives the caller something to yield on, so a missing line is logged and
    // the narration moves on.
    return GlobalCoroutineContainer::EmptyCoroutine();
  }
  return daverud->PlayAndAwaitDialogue(fireNarration[line]);
}

// The lines go by index: 0 announces the fire, 1 waits for the player to be inside, 2 for the
// extinguisher to be grabbed, 3 marks the fire as nearly out and 4 as out.
Routine FireSequence::C_FireNarration(Ref<FireHazard> fire) {
  co_yield Say(0);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAnnounceWait, this);
  // The player's visuals stay in the interior's space while the mech is driven: the player is in
  // only once back in the small body, where "you're in" and the way to the extinguisher are heard
  // at the controls, and not while the mech runs on through the rooms.
  while (!IsPlayerInside()) co_yield Wait::NextFrame();
  co_yield Say(1);
  while (true) {
    // Looked up afresh each frame, so a mech or extinguisher that appears later is still found.
    const Ref<VPMech> mech = VPPlayerGlobals::Mech;
    const Ref<FireExtinguisher> extinguisher =
        mech && mech->propManager ? mech->propManager->fireExtinguisher : nullptr;
    if (extinguisher && extinguisher->extinguisherObject &&
        extinguisher->extinguisherObject->IsGrabbedByPlayer()) {
      break;
    }
    co_yield Wait::NextFrame();
  }
  co_yield Say(2);
  bool saidAlmostOut = false;
  // If the fire object itself goes away, the narration ends without its closing line.
  while (fire) {
    if (fire->GetCurrentState() == FireHazard::FireState::INACTIVE) {
      co_yield Say(4);
      co_return;
    }
    if (!saidAlmostOut && fire->GetCurrentState() == FireHazard::FireState::EXTINGUISHING &&
        fire->GetBurntAmount() < kAlmostOut) {
      saidAlmostOut = true;
      co_yield Say(3);
    }
    co_yield Wait::NextFrame();
  }
}

}  // namespace vp
