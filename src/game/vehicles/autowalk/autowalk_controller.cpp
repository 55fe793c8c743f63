/*
 * Walks the mech through an endless-looking chain of segments by keeping a window of them: some
 * behind, one active, some ahead. When the active segment's path ends, the window shifts by one, a
 * new segment is attached at the front and the oldest goes back to the pool. A second after each
 * shift the whole chain is moved so that the mech is near the world origin again. New segments
 * come from the current biome, which runs ahead of the mech, while fog and sky follow the biome of
 * the segment being walked. Setup waits a few frames and runs only once the component is enabled
 * again.
 */
#include "game/vehicles/autowalk/autowalk_controller.h"

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/spawn/vp_direct_spawn_point.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/restriction_controller.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/vehicles/autowalk/auto_mech_movement_controller.h"
#include "game/vehicles/autowalk/autowalk_biomes.h"
#include "game/vehicles/autowalk/base_autowalk_path.h"
#include "game/vehicles/autowalk/base_autowalk_segment.h"
#include "game/vehicles/headset/entry/enter_headset_controller.h"

namespace vp {
namespace {

constexpr std::string_view kPostProcessName = "AutowalkController";
constexpr int kPostProcessOrder = 10;
constexpr float kInitialBlendLeft = 0.5f;  // seconds of blend left when the walk starts
constexpr float kRecenterDelay = 1.0f;
constexpr int kSlowStartFrames = 2;

}  // namespace

VP_DESCRIBE(AutowalkController, Component) {
  VP_FIELDS(_mechMovementController, _restrictionController, _inspectorBiomes, _loopBiomes,
            _environmentTransitionLength, _currentBiomeIndex, _maxAhead, _maxBehind,
            _autowalkRestrictions);
  VP_OPERATIONS(ToNextBiome, EarlyRelease, LoadIntoBiome);
  // The lambdas drop the bool answer, so both register as operations without a result, like those
  // above.
  VP_OPERATION_AS("TryPause", [](AutowalkController& self) { self.TryPause(); });
  VP_OPERATION_AS("TryResume", [](AutowalkController& self) { self.TryResume(); });
}

// Registers what Release takes away again. On the first enabling `initialized` is still false, so
// the mech is left alone here and Init takes it. After an early release or a TryPause the mech
// also stays with the player.
void AutowalkController::WhenEnabled() {
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    rooms->AddPostProcessToStack(
        *this, std::string(kPostProcessName),
        [this](EnvironmentProperties& indoor, EnvironmentProperties& outdoor) {
          PostProcess(indoor, outdoor);
        },
        kPostProcessOrder);
  }
  Log::Info("Autowalk Controller Adding Headset Restricter: {}", GetSceneObject()->GetName());
  EnterHeadsetController::AddRestricter(GetSceneObject());
  SetNewEnvironmentProperties(GetWalkedBiomeProperties());
  // Coming back from the pause menu, which turns every level off: the walk goes on.
  if (initialized && !_wasReleasedEarly && !pausedByTryPause) {
    TakeMech();
    _restrictionController->SetRestrictions(_autowalkRestrictions);
  }
}

void AutowalkController::WhenStarted() {
  _recenterSpawn = ZoExtensions::CreateEmptyScriptObject<VPDirectSpawnPoint>(*GetSceneObject(),
                                                                             "Recenter spawn");
  // Runs in the global container because the next line disables this component, and the routine is
  // what enables it again.
  GlobalCoroutineContainer::AddGlobalThread(SlowStart(this));
  SetEnabled(false);
  _restrictionController->SetRestrictions(_autowalkRestrictions);
}

void AutowalkController::WhenDisabled() {
  if (!_wasReleasedEarly) Release();
}

Routine AutowalkController::SlowStart(Ref<AutowalkController> controller) {
  for (int frame = 0; frame < kSlowStartFrames; ++frame) co_yield Wait::NextFrame();
  // The controller can be destroyed during the frames waited, so the reference is checked before
  // its first use.
  if (!controller) co_return;
  if (const Ref<VPSceneRoot> root =
          VPSceneManager::SceneRootFromGameObj(*controller->GetSceneObject())) {
    controller->_sceneSpawnPoint = root->activateSpawn;
  }
  // Enabling has to come before Init: a failed Init disables the component, and enabling
  // afterwards would undo that.
  controller->SetEnabled(true);
  controller->Init();
}

bool AutowalkController::CheckSetUp() {
  const auto refuse = [this](std::string_view field, std::string_view problem) {
    Log::Error("Autowalk controller {}: {} {}, so the walk does not start",
               GetSceneObject()->GetName(), field, problem);
    return false;
  };
  if (_maxAhead < 1) return refuse("_maxAhead", "is below 1");
  if (_maxBehind < 1) return refuse("_maxBehind", "is below 1");
  if (_inspectorBiomes.empty()) return refuse("_inspectorBiomes", "is empty");
  if (!_mechMovementController) return refuse("_mechMovementController", "is not set");
  return true;
}

void AutowalkController::Init() {
  if (!CheckSetUp()) {
    SetEnabled(false);
    return;
  }
  TakeMech();
  // An index set beforehand chooses the starting biome; with three biomes, 7 becomes 2.
  _currentBiomeIndex = Math::Clamp(_currentBiomeIndex, 0, int(_inspectorBiomes.size()) - 1);
  _currentBiome = _inspectorBiomes[_currentBiomeIndex];
  _environmentTransitionTimer = _environmentTransitionLength - kInitialBlendLeft;
  // With no set to blend toward, the blend that is left runs from the current set to itself.
  if (_nextEnvironmentProperties) {
    _currentEnvironmentProperties = _nextEnvironmentProperties;
  } else {
    _nextEnvironmentProperties = _currentEnvironmentProperties;
  }
  // Must precede the first GetNewSegment, which draws templates from a biome and spawns with it.
  for (const Ref<BaseAutowalkBiome>& biome : _inspectorBiomes) biome->Init(this);

  const Ref<VPMech> mech = VPGlobals::GetMech();
  _locomotion = mech ? mech->locomotion : nullptr;
  if (!_locomotion) {
    Log::Error("Couldn't find MechLocomotion!");
    SetEnabled(false);
    return;
  }
  _objectPool.emplace(GetTransform());

  Ref<BaseAutowalkSegment> previous;
  // The chain is built from back to front, each segment attached to the one before. The segments
  // behind count toward the biome's quota too: with a _maxBehind of 1, the walk begins on the
  // second segment the biome gave.
  for (int i = 0; i < _maxBehind; ++i) {
    if (const Ref<BaseAutowalkSegment> segment = GetNewSegment(previous)) {
      _segmentsBehind.push_back(previous = segment);
    }
  }
  _activeSegment = GetNewSegment(previous);
  previous = _activeSegment;
  for (int i = 0; i < _maxAhead; ++i) {
    if (const Ref<BaseAutowalkSegment> segment = GetNewSegment(previous)) {
      _segmentsAhead.push_back(previous = segment);
    }
  }
  if (!_activeSegment || !_activeSegment->GetPath()) {
    Log::Error("Autowalk controller {} has no segment with a path to start on",
               GetSceneObject()->GetName());
    SetEnabled(false);
    return;
  }
  // Set only after every check has passed, so that enabling a controller whose setup failed does
  // not take the mech.
  initialized = true;
  const VPTransform start = _activeSegment->GetPath()->GetStartingPosition();
  mech->transitioner->TeleportMechAndBody(start.position, start.rotation,
                                          VPSpawnPoint::SpawnConfig::DataBodyInMech);
  StartPath();
}

// Places a pooled instance at the connection point of the given segment, or leaves it where it is
// when there is none. The new pose is synced to physics before Spawn runs. The biome's flag is
// read last, so this segment still spawns with the biome that chose it and only the next one comes
// from the new biome.
Ref<BaseAutowalkSegment> AutowalkController::GetNewSegment(
    Ref<BaseAutowalkSegment> connectingSegment) {
  const Ref<BaseAutowalkSegment> segment = _objectPool->GetInstance(_currentBiome->GetSegment());
  if (!segment) return nullptr;
  segment->OnPrePositionSet();
  if (connectingSegment) {
    const Transform& connection = *connectingSegment->GetConnectionPoint();
    segment->SetRotation(connection.GetRotation());
    segment->SetPosition(connection.GetPosition());
  }
  Physics::SyncTransforms();
  segment->Spawn(_currentBiome);
  if (_currentBiome->ToNextBiome()) ToNextBiome();
  return segment;
}

// Needs an active segment with a path. The index goes back to 0 because a pooled segment may have
// been walked before, and the callback is in place before the first node starts.
void AutowalkController::StartPath() {
  BaseAutowalkPath& path = *_activeSegment->GetPath();
  path.SetPathNodeIndex(0);
  path.SetController(_mechMovementController);
  path.SetOnPathComplete([this] { OnPathComplete(); });
  path.GoNextNode();
}

void AutowalkController::OnPathComplete() {
  ToNextSegment();
  if (!_activeSegment) return;
  StartPath();
  SetNewEnvironmentProperties(GetWalkedBiomeProperties());
}

// With A behind, B active and C, D ahead, this leaves B behind, C active and D, E ahead, and
// returns A to the pool. E is fetched before A is returned, so the pool cannot hand A out again as
// E. With nothing ahead the active segment becomes null, which ends the walk in OnPathComplete.
void AutowalkController::ToNextSegment() {
  _segmentsBehind.push_back(_activeSegment);
  _activeSegment->OnExitSegment();
  _currentBiome->OnSegmentComplete(this);
  if (_segmentsAhead.empty()) {
    Log::Error("Autowalk controller {} has no segment ahead to walk on to",
               GetSceneObject()->GetName());
    _activeSegment = nullptr;
    return;
  }
  _activeSegment = _segmentsAhead.front();
  _activeSegment->OnEnterSegment();
  _segmentsAhead.erase(_segmentsAhead.begin());
  if (const Ref<BaseAutowalkSegment> segment =
          GetNewSegment(_segmentsAhead.empty() ? _activeSegment : _segmentsAhead.back())) {
    _segmentsAhead.push_back(segment);
  }
  const Ref<BaseAutowalkSegment> oldest = _segmentsBehind.front();
  _segmentsBehind.erase(_segmentsBehind.begin());
  oldest->Despawn(_currentBiome->GetInfo());
  _objectPool->Return(oldest);

  if (_sceneSpawnPoint) {
    const Transform& origin = *_activeSegment->GetOriginPoint();
    _sceneSpawnPoint->GetTransform()->SetPose(origin.GetPosition(), origin.GetRotation());
  }
  if (ZoExtensions::IsNonNullAndRunningOrPaused(_delayedRecenterRoutine)) {
    _delayedRecenterRoutine.Stop();
    Log::Warning("The delayed recenter routine of {} was doubled; the new one replaces it",
                 GetSceneObject()->GetName());
  }
  _delayedRecenterRoutine = GlobalCoroutineContainer::AddThread(C_DelayedRecenter(), this);
}

Routine AutowalkController::C_DelayedRecenter() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kRecenterDelay, this);
  Recenter();
  // Recenter has shifted the segments, so the pose given to the spawn point at the segment change
  // is out of date.
  if (_sceneSpawnPoint && _activeSegment) {
    const Transform& origin = *_activeSegment->GetOriginPoint();
    _sceneSpawnPoint->GetTransform()->SetPose(origin.GetPosition(), origin.GetRotation());
  }
}

// Shifts the chain by the negated position of the motion root. With the root at x = 120, a segment
// at x = 130 lands at x = 10. The offset must be read before the root itself is moved.
void AutowalkController::Recenter() {
  Transform& motionRoot = *VPGlobals::GetMech()->motionRoot;
  _recenterSpawn->StorePlayerState(false);
  const Vec3 offset = -motionRoot.GetPosition();
  GetTransform()->SetPosition(GetTransform()->GetPosition() + offset);
  // Without this the running movement would go on steering for a goal in the old coordinates: a
  // waypoint at x = 150 has to become x = 30.
  _mechMovementController->OffsetActiveMovement(offset);
  const Transform& spawn = *_recenterSpawn->GetTransform();
  motionRoot.SetPose(spawn.GetPosition(), spawn.GetRotation());
  _recenterSpawn->DirectTeleport(false);
}

bool AutowalkController::TryPause() {
  _restrictionController->RemoveRestrictions(_autowalkRestrictions);
  if (_locomotion) _locomotion->SetIsUnderExteriorControl(false, true, false, false);
  // Keeps WhenEnabled from taking the mech back if the level is switched off and on during the
  // pause.
  pausedByTryPause = true;
  return _mechMovementController->TryPause();
}

bool AutowalkController::TryResume() {
  _restrictionController->SetRestrictions(_autowalkRestrictions);
  TakeMech();
  pausedByTryPause = false;
  return _mechMovementController->TryResume();
}

// Changes only where new segments come from; the mech first walks those already ahead. After the
// last of three biomes the index becomes 3, which turns into 0 when looping and is clamped to 2
// otherwise, so the last biome repeats.
void AutowalkController::ToNextBiome() {
  const int count = static_cast<int>(_inspectorBiomes.size());
  ++_currentBiomeIndex;
  if (_loopBiomes && _currentBiomeIndex >= count) _currentBiomeIndex = 0;
  _currentBiomeIndex = Math::Clamp(_currentBiomeIndex, 0, count - 1);
  _currentBiome = _inspectorBiomes[_currentBiomeIndex];
}

void AutowalkController::EarlyRelease() {
  // Set first, so that a later disabling does not release twice and a later enabling does not take
  // the mech again.
  _wasReleasedEarly = true;
  _mechMovementController->Stop();
  Release();
}

void AutowalkController::LoadIntoBiome(int index) {
  _currentBiomeIndex = Math::Clamp(index, 0, int(_inspectorBiomes.size()) - 1);
}

void AutowalkController::SetNewEnvironmentProperties(Ref<EnvironmentProperties> newProperties) {
  if (!_currentEnvironmentProperties) {
    _currentEnvironmentProperties = newProperties;
    // A timer beyond the length makes PostProcess copy the first set outright instead of blending.
    _environmentTransitionTimer = _environmentTransitionLength + 1.0f;
    return;
  }
  // A second segment of the biome being blended in leaves its blend alone.
  if (newProperties == _nextEnvironmentProperties) return;
  if (newProperties != _currentEnvironmentProperties) {
    _nextEnvironmentProperties = newProperties;
    _environmentTransitionTimer = 0.0f;
  }
}

void AutowalkController::PostProcess(EnvironmentProperties& /*indoorProps*/,
                                     EnvironmentProperties& outdoorProps) {
  if (!_currentEnvironmentProperties) return;
  if (_environmentTransitionTimer <= _environmentTransitionLength && _nextEnvironmentProperties) {
    // With a length of 4 seconds and the timer at 1, the weight is 0.25. The timer advances only
    // here, and at the end the target becomes the current set.
    outdoorProps.Blend(*_currentEnvironmentProperties, *_nextEnvironmentProperties,
                       _environmentTransitionTimer / _environmentTransitionLength);
    _environmentTransitionTimer += Time::Delta();
    if (_environmentTransitionTimer >= _environmentTransitionLength) {
      _currentEnvironmentProperties = _nextEnvironmentProperties;
    }
  } else {
    outdoorProps.CopyFrom(*_currentEnvironmentProperties);
  }
}

void AutowalkController::Release() {
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    rooms->RemovePostProcessFromStack(*this, kPostProcessName);
  }
  Log::Info("Autowalk Controller Removing Headset Restricter: {}", GetSceneObject()->GetName());
  EnterHeadsetController::RemoveRestricter(GetSceneObject());
  // Disabling can also happen while the game is being torn down, when the globals may already be
  // gone.
  if (VPGlobals::I && VPPlayerGlobals::I && _locomotion) {
    _locomotion->SetIsUnderExteriorControl(false, true, false, false);
  }
}

void AutowalkController::TakeMech() {
  // Looked up on demand, because Init calls this before it fetches the locomotion itself. Without
  // a mech nothing happens here; Init reports it.
  if (!_locomotion && VPGlobals::GetMech()) _locomotion = VPGlobals::GetMech()->locomotion;
  if (_locomotion) _locomotion->SetIsUnderExteriorControl(true, true, false, false);
}

// Asks the active segment rather than _currentBiome, which may already be a later one. Before any
// segment is active, the first biome in the list answers.
Ref<EnvironmentProperties> AutowalkController::GetWalkedBiomeProperties() const {
  if (_activeSegment && _activeSegment->GetBiome()) {
    return _activeSegment->GetBiome()->GetEnvironmentProperties();
  }
  return _inspectorBiomes.empty() ? nullptr : _inspectorBiomes.front()->GetEnvironmentProperties();
}

}  // namespace vp
