/*
 * Lets the player put on a headset object, which either raises an action or moves the player into
 * another scene. Holding or releasing the headset tests its pose against the head, and a match
 * starts C_Attach, which flies it to the face. For a scene headset SwapToTargetScene then stores
 * where to return, parks the spawn overrides, activates the target and adds the headset to the
 * manager's stack; SwapToStartScene goes back through the same stored points. The static
 * HeadsetAttachingToFace flag, shared by all headsets, stops the grab callbacks from starting
 * another attach during the flight.
 */
#include "game/vehicles/wearable/vp_headset.h"

#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/easing.h"
#include "game/core/math/vector_helpers.h"
#include "game/core/routines/tweens.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/mech/transition/fish_eye_manager.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/vehicles/wearable/vp_headset_manager.h"

namespace vp {
namespace {

constexpr float kHeadsetTriggerDistance = 0.25f;  // by the player's scale
constexpr float kFacingThreshold = 0.85f;
// A hand moving toward the face faster than this, and this directly, reaches further.
constexpr float kThrowSpeed = 0.5f;
constexpr float kThrowDirectness = 0.6f;
constexpr float kThrowReachFactor = 2.5f;
constexpr float kThrowFacingThreshold = 0.4f;
constexpr float kSnapBackDelay = 1.0f;  // pause-friendly seconds after a removal
constexpr float kMidAttachDistance = 0.6f;
constexpr float kFinalLegShare = 0.9f;  // the snap stops short of the head
constexpr float kRoroWearDistance = 0.6f;
constexpr float kAtHomeDistance = 0.1f;
constexpr float kEyeFlickerRate = 3.0f;
constexpr float kOtherFishEyeTime = 0.45f;
constexpr float kOtherFishEyeStart = 6.0f;
constexpr float kTestModeDelay = 0.5f;

using SpawnConfig = VPSpawnPoint::SpawnConfig;
using ExtensionMethods::Flatten;

Ref<VPSpawnManager> SpawnManager() { return VPSpawnManager::Instance; }

}  // namespace

VP_DESCRIBE(VPHeadset, VPObjectBehavior) {
  VP_FIELDS(TargetScene, loadType, _returnToOriginalPositionAfterTimeout, _actionHeadset, glowEyes,
            deadEyes, _canBeWornByRoro, HeadsetAttachAction);
  VP_OPERATIONS(Initialize, CalibrateResetPosition, StartSceneLoad, SwapToTargetScene,
                SwapToStartScene, UnloadScene, DisableByGlitch);
  VP_OPERATION_AS("AttachToFace", [](VPHeadset& self) { self.AttachToFace(false); });
  VP_READOUT("isInitialized", self.isInitialized);
  VP_READOUT("IsBeingWorn", self.IsBeingWorn());
}

void VPHeadset::OnAwake(VPObject& object) { VPObjectBehavior::OnAwake(object); }

void VPHeadset::WhenStarted() { Initialize(); }

void VPHeadset::Initialize() {
  // Runs on each call, so calling Initialize again takes the present pose as the new home, while
  // everything after the next line happens once.
  CalibrateResetPosition();
  if (std::exchange(isInitialized, true)) return;
  baseObj = GetBaseObjSafe();
  const Ref<VPSceneRoot> root = VPSceneManager::SceneRootFromGameObj(*GetSceneObject());
  if (root) {
    returnScene = root->GetScene();
    _returnWorldSpawnPoint = VPSpawnPoint::GetRuntimeSpawn(SpawnConfig::DataBodyInMech, *root);
    _returnInteriorSpawnPoint = VPSpawnPoint::GetRuntimeSpawn(SpawnConfig::DataBodyInMech, *root);
  } else {
    Log::Error("Headset {} lies in no registered scene, so it has nowhere to return the player to",
               GetSceneObject()->GetName());
  }
  if (loadType == HeadsetLoadType::Init) StartSceneLoad();
}

// Home is kept in local space, so it travels with the parent when that moves.
void VPHeadset::CalibrateResetPosition() {
  startingLocalPosition = GetTransform()->GetLocalPosition();
  startingLocalRotation = GetTransform()->GetLocalRotation();
}

void VPHeadset::StartSceneLoad() {
  if (!TargetScene || IsSceneLoaded()) return;
  Ref<VPSceneRoot> lastRoot;
  // The way back leads to the scene activated last when loading begins, which replaces the
  // headset's own scene set in Initialize. If the target is already loaded, the early return
  // leaves returnScene as it was.
  if (VPSceneManager::TryGetLastActivatedSceneRoot(lastRoot)) returnScene = lastRoot->GetScene();
  // The headset can be destroyed before the load ends, so the callback holds a Ref and tests it.
  VPSceneManager::LoadSceneAsync(TargetScene, [self = Ref<VPHeadset>(this)] {
    if (self) self->OnSceneLoaded();
  });
}

void VPHeadset::OnSceneLoaded() {
  if (const Ref<VPHeadsetManager> manager = GetHeadsetManager()) {
    manager->RegisterLoadedHeadsetScene(TargetScene);
  }
}

void VPHeadset::UnloadScene() {
  if (TargetScene) VPSceneManager::UnloadSceneAsync(TargetScene);
}

bool VPHeadset::IsSceneLoaded() const { return TargetScene && TargetScene.IsLoaded(); }

Ref<VPHeadsetManager> VPHeadset::GetHeadsetManager() {
  return VPGlobals::I ? VPGlobals::I->headsetManager : nullptr;
}

Vec3 VPHeadset::GetPlayerHeadPos() { return VPCameraAccess::Get().GetPosition(true); }

Vec3 VPHeadset::GetPlayerHeadForward() { return VPCameraAccess::Get().GetForward(true); }

Ref<VPSceneRoot> VPHeadset::GetTargetSceneRoot() const {
  return VPSceneManager::GetVPSceneRoot(TargetScene);
}

Ref<VPSceneRoot> VPHeadset::GetReturnSceneRoot() const {
  return VPSceneManager::GetVPSceneRoot(returnScene);
}

Vec3 VPHeadset::GetMidAttachPoint() {
  return GetPlayerHeadPos() + GetPlayerHeadForward() * kMidAttachDistance;
}

// Being worn means being in the manager's stack, where SwapToTargetScene puts the headset.
// C_Attach does not add an action headset to it.
bool VPHeadset::IsBeingWorn() const {
  const Ref<VPHeadsetManager> manager = GetHeadsetManager();
  return manager && manager->IsInStack(*this);
}

bool VPHeadset::IsBeingGrabbed() const { return baseObj && baseObj->isGrabbed; }

// Only the position is compared, so a headset turned on the spot counts as being at home.
bool VPHeadset::IsNotAtStartingPositionRotation() const {
  return Distance(GetTransform()->GetLocalPosition(), startingLocalPosition) > kAtHomeDistance;
}

float VPHeadset::GetNormalizedHeadsetTriggerDistance() {
  return kHeadsetTriggerDistance * VPGlobals::GetPlayerRoot()->GetLossyScale().x;
}

bool VPHeadset::IsAttaching() const {
  return ZoExtensions::IsNonNullAndRunningOrPaused(attachRoutine);
}

bool VPHeadset::ShouldSnapToFace(float distance, bool onDrop, VPInput::Hand hand) const {
  // This is 1 when the headset's forward points straight against the player's gaze. The usual
  // threshold of 0.85 allows about 32 degrees off that line, the throw threshold of 0.4 about 66.
  const float facing = Dot(GetPlayerHeadForward(), -GetTransform()->GetForward());
  float reach = GetNormalizedHeadsetTriggerDistance();
  float facingThreshold = kFacingThreshold;
  if (onDrop) {
    // The hand velocity is turned by the player root's rotation so that it can be compared with
    // the head's forward. At scale 1, a hand moving at 1.0 straight against the gaze passes both
    // tests and widens the reach from 0.25 to 0.625.
    const Vec3 velocity =
        VPGlobals::GetPlayerRoot()->GetRotation() * VPInput::GetFinessedVelocity(hand);
    const bool towardFace = velocity.Length() > kThrowSpeed &&
                            Dot(velocity.Normalized(), -GetPlayerHeadForward()) > kThrowDirectness;
    if (towardFace) {
      reach *= kThrowReachFactor;
      facingThreshold = kThrowFacingThreshold;
    }
  }
  return distance < reach && facing > facingThreshold && IsReadyToWear();
}

bool VPHeadset::IsReadyToWear() const {
  // An action headset has no scene to wait for. The delay keeps a headset that has just come off,
  // and is still close to the face, from snapping straight back on.
  return (_actionHeadset || IsSceneLoaded()) && VPTimeInfo::Now() >= TimeAtRemoval + kSnapBackDelay;
}

void VPHeadset::OnGrabInitialize(IGrabber& newGrabber) {
  VPObjectBehavior::OnGrabInitialize(newGrabber);
  // Loading starts this early because a scene headset cannot snap to the face until its scene is
  // loaded.
  if (loadType == HeadsetLoadType::OnGrab) StartSceneLoad();
}

void VPHeadset::OnGrabFixedUpdate() {
  VPObjectBehavior::OnGrabFixedUpdate();
  if (HeadsetAttachingToFace) return;
  const Vec3 position = GetTransform()->GetPosition();
  // The hand is read only for drops, so the value passed here has no effect.
  if (ShouldSnapToFace(Distance(position, GetPlayerHeadPos()), false, VPInput::Hand::left)) {
    AttachToFace(false);
  }
  if (!_canBeWornByRoro || HeadsetAttachingToFace) return;
  if (VPGlobals::GetPlayerSpace() != VPSpaces::World) return;
  // The second way to wear it, by the claw: nearness to the wrist socket decides, with a fixed
  // distance and no test of facing. Grabbers of other kinds fail the cast and are passed over.
  for (const Ref<IGrabber>& grabber : baseObj->grabbers) {
    const auto* claw = dynamic_cast<const ClawManipulator*>(grabber.Get());
    if (!claw || !claw->IsGrabbing() || !claw->wristSocketOrigin) continue;
    if (Distance(position, claw->wristSocketOrigin->GetPosition()) < kRoroWearDistance) {
      AttachToFace(false);
      return;
    }
  }
}

void VPHeadset::OnGrabRelease(IGrabber& releasingGrabber) {
  VPObjectBehavior::OnGrabRelease(releasingGrabber);
  if (HeadsetAttachingToFace) return;
  const float distance = Distance(GetTransform()->GetPosition(), GetPlayerHeadPos());
  if (ShouldSnapToFace(distance, true, releasingGrabber.GetHandSide())) AttachToFace(false);
}

void VPHeadset::AttachToFace(bool otherFishEye) {
  if (IsAttaching()) return;
  // The routine goes to the global container, not to this object, because SwapToTargetScene
  // switches the object off while the fish-eye step is still to come.
  attachRoutine = GlobalCoroutineContainer::AddGlobalThread(C_Attach(this, otherFishEye));
}

// Runs inside the caller's routine, which resumes once the attach is over. attachRoutine is not
// set, so IsAttaching does not report this run, though the static flag does.
Routine VPHeadset::ForceAttachToFace() { co_yield C_Attach(this, false); }

Routine VPHeadset::PutOnIfInTestMode() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kTestModeDelay, this);
  co_yield ForceAttachToFace();
}

Routine VPHeadset::C_Attach(Ref<VPHeadset> headset, bool otherFishEye) {
  const Ref<VPHeadsetManager> manager = GetHeadsetManager();
  if (!headset || !manager) co_return;
  // A swap needs the nested scene's root: without it the player would be left between scenes.
  if (!headset->_actionHeadset && !headset->GetTargetSceneRoot()) {
    Log::Error("Headset {} cannot go on: the root of its scene {} is not registered",
               headset->GetSceneObject()->GetName(), headset->TargetScene.GetName());
    co_return;
  }
  // However the routine ends, stopped or with its headset gone, the flag does not outlive it.
  struct AttachingFlag {
    AttachingFlag() { HeadsetAttachingToFace = true; }
    ~AttachingFlag() { HeadsetAttachingToFace = false; }
  } attaching;

  manager->headsetOnSFX->PlayOnSelf();
  VPObject& object = *headset->baseObj;
  // The flag is already up, so if the drop leads into OnGrabRelease, that returns before it can
  // start a second attach. Making the body kinematic afterwards leaves the flight to the code
  // below.
  object.DropMe();
  object.ungrabbable = true;
  if (object.rb) object.rb->SetKinematic(true);
  const Ref<Transform> transform = headset->GetTransform();
  const Vec3 start = transform->GetPosition();
  // The end point is worked out anew each frame, so the headset follows a moving head. The timer
  // is tested before it grows, so the last pass goes beyond 1: steps of 0.3 give 0.3, 0.6, 0.9 and
  // 1.2. The transform is tested after each wait because the headset may be gone by then.
  for (float timer = 0.0f; transform && timer <= 1.0f;) {
    timer += Time::Delta() / manager->headsetSnapTime;
    transform->LookAt(GetFinalAttachPoint());
    transform->SetPosition(Lerp(start, GetMidAttachPoint(), timer));
    co_yield Wait::NextFrame();
  }
  for (float timer = 0.0f; transform && timer <= 1.0f;) {
    timer += Time::Delta() / manager->headsetSnapTime;
    transform->LookAt(GetFinalAttachPoint());
    // Both ends move with the head on this leg. Halfway through, at timer 0.5, the headset has
    // covered 0.45 of the distance.
    transform->SetPosition(
        Lerp(GetMidAttachPoint(), GetFinalAttachPoint(), timer * kFinalLegShare));
    co_yield Wait::NextFrame();
  }

  if (!headset || !manager) co_return;
  if (headset->_actionHeadset) {
    // Lowered before the action is raised, so its listeners already find the attach finished. The
    // swap lowers the flag itself, near its end.
    HeadsetAttachingToFace = false;
    headset->HeadsetAttachAction.Raise();
  } else {
    headset->SwapToTargetScene();
  }
  if (!otherFishEye) {
    manager->SetFishEyeT(manager->GetMaxFisheyeStr());
    co_return;
  }
  // The tween belongs to the manager, since the headset may be switched off by now. The
  // contribution falls quickly at first: at t 0.5 the easing gives 0.75, so 6 has already dropped
  // to 1.5.
  co_yield ZoExtensions::zoTween(
      manager,
      [](float t) {
        FishEyeManager::SetTransitionFishEyeContribution(
            Math::Lerp(kOtherFishEyeStart, 0.0f, Easing::easeOutQuad(0.0f, 1.0f, t)));
      },
      kOtherFishEyeTime);
}

void VPHeadset::SwapToTargetScene() {
  const Ref<VPSceneRoot> targetRoot = GetTargetSceneRoot();
  if (!targetRoot) {
    Log::Error("Headset {} cannot take the player into {}: its root is not registered",
               GetSceneObject()->GetName(), TargetScene.GetName());
    return;
  }
  VPSpawnManager& spawns = *SpawnManager();
  const SpawnConfig config = spawns.GetLastSpawnedConfig();

  // The overrides are parked whatever the set-up, so that none of them beats the nested spawn.
  _cachedOverrideSpawnPoint = spawns.GetOverrideSpawn();
  _cachedOverrideInteriorSpawnPoint = spawns.GetInteriorOverrideSpawnPt();
  overridesParked = true;
  VPSpawnManager::SetOverrideSpawnPoint(nullptr);
  VPSpawnManager::SetOverrideInteriorSpawnPt(nullptr);
  // A player with the mech needs two return points: the mech's pose for the world and the body's
  // place for the interior. A standalone body needs only the world point.
  if (config != SpawnConfig::StandaloneDataBody) {
    const Transform& motionRoot = *VPGlobals::GetMech()->motionRoot;
    _returnWorldSpawnPoint->GetTransform()->SetPose(motionRoot.GetPosition(),
                                                    motionRoot.GetRotation());
    // The head gives the horizontal place and the body root the height: a head at (1, 1.7, 2) over
    // a root at height 0.1 gives (1, 0.1, 2). Flattening the gaze keeps the return rotation level
    // even if the player is looking up or down.
    const Vec3 head = GetPlayerHeadPos();
    const float bodyHeight = VPGlobals::GetPlayer()->dataBodyRoot->GetPosition().y;
    _returnInteriorSpawnPoint->GetTransform()->SetPose(
        head.WithY(bodyHeight), Quat::LookRotation(Flatten(GetPlayerHeadForward()), Vec3::Up()));
  } else {
    VPGlobals::GetPlayer()->CachePlayerTransformInSpawnPoint(*_returnWorldSpawnPoint);
  }
  VPStaticInterior::SetPlayerSpace(VPSpaces::World);
  targetRoot->Activate();
  // A player who was possessing the mech comes back as a body inside it. That also makes
  // SwapToStartScene use the interior point, since it tests for this config.
  _returnWorldSpawnPoint->ChangeSpawnConfig(
      config == SpawnConfig::PossessingMech ? SpawnConfig::DataBodyInMech : config);
  VPSpawnManager::SendPlayerToActiveSpawn(true);
  const Ref<VPSceneRoot> returnRoot = GetReturnSceneRoot();
  // The old scene is switched off only after the player has been sent on, and only if it is a
  // level other than the target.
  if (returnRoot && returnRoot != targetRoot &&
      returnRoot->GetSceneType() == VPSceneRoot::VPSceneType::Level) {
    returnRoot->DeActivate();
  }
  // From here on IsBeingWorn can report true, which also keeps TickReturnHome from counting time
  // away.
  GetHeadsetManager()->AddToStack(this);
  HeadsetAttachingToFace = false;
  GetSceneObject()->SetActive(false);
}

void VPHeadset::SwapToStartScene() {
  const Ref<VPSceneRoot> targetRoot = GetTargetSceneRoot();
  // Stores the player's present place in the nested scene's own spawn point before leaving, so
  // that a later visit through that point can resume there.
  if (targetRoot && targetRoot->activateSpawn &&
      targetRoot->activateSpawn->GetConfig() == SpawnConfig::StandaloneDataBody) {
    VPGlobals::GetPlayer()->CachePlayerTransformInSpawnPoint(*targetRoot->activateSpawn);
  }
  // The stored points are installed as overrides before the player is sent, so they decide where
  // the player lands. The interior one applies only to a return into the mech.
  if (_returnWorldSpawnPoint->GetConfig() == SpawnConfig::DataBodyInMech) {
    VPSpawnManager::SetOverrideInteriorSpawnPt(_returnInteriorSpawnPoint->GetTransform(), false);
  }
  VPSpawnManager::SetOverrideSpawnPoint(_returnWorldSpawnPoint, true);
  if (targetRoot) targetRoot->DeActivate();
  if (const Ref<VPSceneRoot> returnRoot = GetReturnSceneRoot()) returnRoot->Activate();
  VPSpawnManager::SendPlayerToActiveSpawn(true);
  // The parked overrides go back only after the player has been sent; restored sooner, they would
  // replace the return points. The exchange makes one parking count for one restore.
  if (std::exchange(overridesParked, false)) {
    if (_cachedOverrideSpawnPoint) VPSpawnManager::SetOverrideSpawnPoint(_cachedOverrideSpawnPoint);
    if (_cachedOverrideInteriorSpawnPoint) {
      VPSpawnManager::SetOverrideInteriorSpawnPt(_cachedOverrideInteriorSpawnPoint, false);
    }
  }
  _cachedOverrideSpawnPoint = nullptr;
  _cachedOverrideInteriorSpawnPoint = nullptr;
  GetHeadsetManager()->headsetOffSFX->PlayOnSelf();
}

void VPHeadset::EveryFrame() {
  if (_returnToOriginalPositionAfterTimeout) TickReturnHome();
  if (glowEyes && deadEyes) TickEyeFlicker();
}

void VPHeadset::TickReturnHome() {
  Transform& transform = *GetTransform();
  // Being home, held or worn restarts the count, so only unbroken time away and untouched leads to
  // a return.
  if (!IsNotAtStartingPositionRotation() || IsBeingGrabbed() || IsBeingWorn()) {
    _accumulatedTimeAwayFromStartingPointAndNotInteractedWith = 0.0f;
    return;
  }
  float& away = _accumulatedTimeAwayFromStartingPointAndNotInteractedWith;
  away += Time::Delta();
  const Ref<RigidBody> body = baseObj ? baseObj->rb : nullptr;
  if (away > RETURN_HOME_HARD_TIMEOUT_SECONDS) {
    transform.SetLocalPose(startingLocalPosition, startingLocalRotation);
    // The body is given the same pose as the transform, and a moving one is stopped so that it
    // does not drift off again.
    if (body) {
      body->SetPosition(transform.GetPosition());
      body->SetRotation(transform.GetRotation());
      if (!body->IsKinematic()) {
        body->SetVelocity(Vec3::Zero());
        body->SetAngularVelocity(Vec3::Zero());
      }
    }
    away = 0.0f;
    return;
  }
  if (away <= RETURN_HOME_SOFT_TIMEOUT_SECONDS) return;
  // The pull grows over the two seconds after the soft timeout: one second past it, with a frame
  // of 0.02 s, k is 0.5 * 0.02 = 0.01, so 1 percent of the gap closes that frame.
  const float k = Math::Clamp01((away - RETURN_HOME_SOFT_TIMEOUT_SECONDS) * 0.5f) * Time::Delta();
  transform.SetLocalPosition(Lerp(transform.GetLocalPosition(), startingLocalPosition, k));
  transform.SetLocalRotation(Slerp(transform.GetLocalRotation(), startingLocalRotation, k));
  // A body under physics is moved along with the transform, and its speed is damped at twice the
  // rate of the pull so that it does not work against it.
  if (body && !body->IsKinematic()) {
    body->SetPosition(transform.GetPosition());
    body->SetRotation(transform.GetRotation());
    body->SetVelocity(Lerp(body->GetVelocity(), Vec3::Zero(), 2.0f * k));
    body->SetAngularVelocity(Lerp(body->GetAngularVelocity(), Vec3::Zero(), 2.0f * k));
  }
}

void VPHeadset::TickEyeFlicker() {
  const bool lit = (IsBeingGrabbed() && (IsSceneLoaded() || _actionHeadset)) || IsAttaching();
  workingEyeTarget =
      Math::Lerp(workingEyeTarget, lit ? 1.0f : 0.0f, Time::Delta() * kEyeFlickerRate);
  // workingEyeTarget serves as the chance of showing the lit eyes this frame: at 0.25 they show in
  // about a quarter of the frames. As it eases toward 1 or 0 the flicker settles into steadily lit
  // or dead eyes.
  const bool showLit = Random::Value() <= workingEyeTarget;
  ZoExtensions::SetActiveGentle(*glowEyes, showLit);
  ZoExtensions::SetActiveGentle(*deadEyes, !showLit);
}

}  // namespace vp
