/*
 * Fills, moves and culls a fixed array of segments as the followed transform crosses an endless
 * plane. WhenWoken sizes the array; C_Init then prepares the biome, cell size, pool and event
 * order before the first fill. After that, EveryFrame turns the player's position into cell units
 * and asks ShiftGrid for a step, which re-indexes the kept segments, unspawns those that fall off
 * and spawns into the gaps. _gridOriginPosition and the grid root must move together, since the
 * first gives the player's cell and the second places the segments. The environment is eased by a
 * post-process entry registered while the component is enabled.
 */
#include "game/enemies/bosses/generator/grid/infinite_grid_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/core/logging/wren_logger.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/bosses/generator/grid/infinite_grid_biomes.h"
#include "game/enemies/bosses/generator/grid/infinite_grid_segment.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/menus/pause/pause_state_helper.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {

VP_DESCRIBE(InfiniteGridController::GridShiftEvent) { VP_FIELDS(NumberOfShifts, OnNumberOfShifts); }

VP_DESCRIBE(InfiniteGridController, Component) {
  VP_FIELDS(_startingCenterSegment, _startingBiome, _gridRoot, _segmentTemplate, useHeadsetForPos,
            centerOnStart, OverrideInitialGenerationTransform, useBiomeSpecificEnviroProps,
            _environmentPropertyTransitionSpeed, _gridShiftEvents, _resetSpawn, X_DIM, Y_DIM,
            SHIFT_RADIUS, usePauseStateHelper);
  VP_OPERATIONS(FindAndSetActiveGridOriginCords, SetNewBiome);
  VP_READOUT("gridShiftCount", self.GetGridShiftCount());
  VP_READOUT("originX", self.GetActiveGridOriginCoords().first);
  VP_READOUT("originY", self.GetActiveGridOriginCoords().second);
  VP_OPERATION_AS("CenterGridOnTarget",
                  [](InfiniteGridController& grid) { grid.CenterGridOnTarget(); });
}

namespace {

constexpr std::string_view kPostProcessName = "InfiniteGridController";
/// Developer switch: the space key runs a culling pass. Off outside the editor, since space jumps
/// and fires in flat-screen play.
constexpr std::string_view kSpaceKeyCullSwitch = "InfiniteGridSpaceKeyCull";

Ref<Transform> HeadsetTransform() {
  if (!VPPlayerGlobals::I || !VPPlayerGlobals::I->pilotableHeadset) return nullptr;
  return VPPlayerGlobals::I->pilotableHeadset->GetTransform();
}

Ref<Transform> MechMotionRoot() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  return mech ? mech->motionRoot : nullptr;
}

}  // namespace

// --- Set-up ---

void InfiniteGridController::WhenWoken() {
  // At least one cell each way keeps the centre index inside the array: 7 gives centre 3, and 1
  // gives centre 0.
  X_DIM = std::max(X_DIM, 1);
  Y_DIM = std::max(Y_DIM, 1);
  _activeGrid.assign(static_cast<size_t>(X_DIM * Y_DIM), nullptr);
  _centerGridCoords = {X_DIM / 2, Y_DIM / 2};
}

void InfiniteGridController::WhenStarted() {
  GlobalCoroutineContainer::AddThread(C_Init(), this);
  if (usePauseStateHelper) {
    _pauseStateHelper =
        PauseStateHelper::Create([self = Ref<InfiniteGridController>(*this)](bool shouldBePaused) {
          if (self) self->OnPauseStateChange(shouldBePaused);
        });
  }
  if (_resetSpawn) VPSpawnManager::SetOverrideSpawnPoint(_resetSpawn, /*isOneShot=*/false);
}

Routine InfiniteGridController::C_Init() {
  SetNewBiome(_startingBiome);
  if (_segmentTemplate) {
    if (const Ref<Collider> bounds = _segmentTemplate->GetBounds()) {
      // Height is dropped, so that adding half the bounds to a cell's corner moves along the
      // ground only.
      _segmentBounds = bounds->GetBounds().GetSize().WithY(0.0f);
    } else {
      Log::Error("{}: the segment template {} has no bounds collider, so the cells have no size",
                 GetLabel(), _segmentTemplate->GetLabel());
    }
    _segmentTemplate->GetSceneObject()->SetActive(false);
  }
  // Made once: parked copies stay usable by whatever biome comes next.
  if (!_segmentPool) _segmentPool.emplace(_gridRoot);
  if (useHeadsetForPos) {
    _playerRoot = HeadsetTransform();
  } else {
    _playerRoot =
        OverrideInitialGenerationTransform ? OverrideInitialGenerationTransform : MechMotionRoot();
  }
  // CheckShiftEvents stops at the first event not yet due, so the list must ascend; the stable
  // sort keeps events with equal numbers in their listed order.
  std::ranges::stable_sort(_gridShiftEvents, {}, &GridShiftEvent::NumberOfShifts);
  co_yield Wait::NextFrame();

  // Entered in the array before the first fill, so ShiftGrid finds the centre cell taken and
  // spawns only the other 48 of a 7 by 7 grid.
  if (_startingCenterSegment) {
    _activeGrid[CellIndex(_centerGridCoords.first, _centerGridCoords.second)] =
        _startingCenterSegment;
    const Ref<Transform> t = _startingCenterSegment->GetTransform();
    t->SetParent(_gridRoot);
    t->SetLocalPosition(Vec3(static_cast<float>(_centerGridCoords.first) * _segmentBounds.x, 0.0f,
                             static_cast<float>(_centerGridCoords.second) * _segmentBounds.z));
  }
  // A shift by zero moves nothing and fills the empty cells. It still counts as a shift, so an
  // event with NumberOfShifts 1 fires here.
  ShiftGrid(0, 0);
  if (centerOnStart) CenterGridOnTarget(_playerRoot);
  // The override is followed during start-up only.
  _playerRoot = useHeadsetForPos ? HeadsetTransform() : MechMotionRoot();
  // ShiftGrid has culled already, but centring may have moved the root since, so the distances are
  // taken again.
  DistanceCullTiles(cullDistance);
}

void InfiniteGridController::WhenEnabled() {
  if (!useBiomeSpecificEnviroProps) return;
  _nextEnvironmentProperties =
      _startingBiome ? _startingBiome->GetEnvironmentProperties() : nullptr;
  // Created and copied once; a later enable keeps the set as far as it had eased and aims it at
  // the starting biome's again.
  if (!_currentEnvironmentProperties) {
    _currentEnvironmentProperties = GetSceneObject()->AddComponent<EnvironmentProperties>();
    if (_nextEnvironmentProperties) {
      _currentEnvironmentProperties->CopyFrom(*_nextEnvironmentProperties);
    }
  }
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    // The callback holds a bare this, so the entry must not outlive the component's enabled time;
    // WhenDisabled removes it by the same owner and name.
    rooms->AddPostProcessToStack(
        *this, std::string(kPostProcessName),
        [this](EnvironmentProperties& indoor, EnvironmentProperties& outdoor) {
          PostProcess(indoor, outdoor);
        },
        kPostProcessOrder);
  }
}

void InfiniteGridController::WhenDisabled() {
  if (!useBiomeSpecificEnviroProps) return;
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    rooms->RemovePostProcessFromStack(*this, kPostProcessName);
  }
}

void InfiniteGridController::WhenDestroyed() {
  if (_pauseStateHelper) _pauseStateHelper->Dispose();
  _pauseStateHelper.reset();
}

// --- Following the player ---

Vec2 InfiniteGridController::GetPlayerGridPos() const {
  // Callers check _playerRoot first. A cell without width gives 0 instead of a division by zero.
  const Vec3 player = _playerRoot->GetPosition();
  const float x = _segmentBounds.x != 0 ? (player.x - _gridOriginPosition.x) / _segmentBounds.x : 0;
  const float y = _segmentBounds.z != 0 ? (player.z - _gridOriginPosition.z) / _segmentBounds.z : 0;
  return {x, y};
}

void InfiniteGridController::EveryFrame() {
  if (_isCurrentlyPaused || !_playerRoot) return;
  const Vec2 p = GetPlayerGridPos();
  currentPlayerGridPos = p;
  const float ox = static_cast<float>(_activeGridOriginCoords.first);
  const float oy = static_cast<float>(_activeGridOriginCoords.second);
  // One step along one axis per frame, x before y, so a diagonal crossing takes two frames. With
  // radius 0.75 a player at 0.8 moves the origin from 0 to 1 and must fall below 0.25 to move it
  // back. The radius has to be at least 0.5 for that gap to exist: at 0.4, a player at 0.5 would
  // send the grid back and forth.
  if (p.x > ox + SHIFT_RADIUS) {
    ShiftGrid(1, 0);
  } else if (p.x < ox - SHIFT_RADIUS) {
    ShiftGrid(-1, 0);
  } else if (p.y > oy + SHIFT_RADIUS) {
    ShiftGrid(0, 1);
  } else if (p.y < oy - SHIFT_RADIUS) {
    ShiftGrid(0, -1);
  }
  if (ZoUtil::GetRuntimeSafeEditorPrefBool(kSpaceKeyCullSwitch, false) &&
      Input::WasKeyPressed(Key::Space)) {
    DistanceCullTiles(cullDistance);
  }
  // ShiftGrid culls only when the grid steps; the timed pass covers camera movement between steps.
  cullTimer += Time::Delta();
  if (cullTimer > kCullInterval) {
    cullTimer = 0;
    DistanceCullTiles(cullDistance);
  }
}

void InfiniteGridController::OnPauseStateChange(bool shouldBePaused) {
  _isCurrentlyPaused = shouldBePaused;
}

// --- Shifting ---

Vec3 InfiniteGridController::GetCellLocalPosition(int gridX, int gridY) const {
  return {static_cast<float>(gridX + _activeGridOriginCoords.first) * _segmentBounds.x, 0.0f,
          static_cast<float>(gridY + _activeGridOriginCoords.second) * _segmentBounds.z};
}

void InfiniteGridController::ShiftGrid(int xDir, int yDir) {
  _activeGridOriginCoords.first += xDir;
  _activeGridOriginCoords.second += yDir;

  std::vector<Ref<InfiniteGridSegment>> shifted(_activeGrid.size());
  for (int i = 0; i < X_DIM; ++i) {
    for (int j = 0; j < Y_DIM; ++j) {
      const Ref<InfiniteGridSegment> segment = _activeGrid[CellIndex(i, j)];
      if (!segment) continue;
      // A kept segment changes its index, not its place: after a step of 1 in x, cell 3 becomes
      // cell 2, and 2 + 1 names the same local position as 3 + 0 did. Cell 0 becomes -1 and
      // leaves, and cell 6 of 7 is left empty for the fill below.
      const int ni = i - xDir;
      const int nj = j - yDir;
      if (ni >= 0 && ni < X_DIM && nj >= 0 && nj < Y_DIM) {
        shifted[CellIndex(ni, nj)] = segment;
      } else {
        // The segment is out of the array at once but is parked only when UnSpawn calls back; the
        // Ref is tested because the grid may be gone by then.
        segment->UnSpawn([self = Ref<InfiniteGridController>(*this)](InfiniteGridSegment& left) {
          if (self) self->ParkSegment(left);
        });
      }
    }
  }
  _activeGrid = std::move(shifted);
  // The biome is asked in this order, x outer, so its own segments go to the lowest free indices.
  // A cell that got no segment earlier is tried again here.
  for (int x = 0; x < X_DIM; ++x) {
    for (int y = 0; y < Y_DIM; ++y) {
      if (!_activeGrid[CellIndex(x, y)]) SpawnSegment(x, y);
    }
  }

  centerSegment = _activeGrid[CellIndex(_centerGridCoords.first, _centerGridCoords.second)];
  if (centerSegment) {
    if (_resetSpawn)
      _resetSpawn->GetTransform()->SetPosition(centerSegment->GetTransform()->GetPosition());
    // The environment follows the segment in the centre cell, not the newest biome: a segment
    // spawned in column 6 of 7 needs three more steps in x to reach column 3.
    if (centerSegment->GetBiome() && useBiomeSpecificEnviroProps) {
      _nextEnvironmentProperties = centerSegment->GetBiome()->GetEnvironmentProperties();
    }
    if (const Ref<MulitSpawnerInfiniteGridSegment> multi =
            centerSegment.As<MulitSpawnerInfiniteGridSegment>()) {
      multi->SetRespawn();
    }
  }
  ++_gridShiftCount;
  CheckShiftEvents();
  DistanceCullTiles(cullDistance);
}

// A starting centre segment that no biome lists belongs to neither group, and stays switched off
// once it has left the grid.
void InfiniteGridController::ParkSegment(InfiniteGridSegment& segment) {
  segment.GetSceneObject()->SetActive(false);
  // A biome's own segment goes back to its biome, which hands it out again, never to the pool.
  const Ref<InfiniteGridSegment> ref(segment);
  if (_pooledSegments.contains(ref) && _segmentPool) _segmentPool->Return(ref);
}

// The biome has first say on each cell, and the pool serves when it declines. Without a pool,
// template or copy the cell stays null, which the readers of _activeGrid check for.
void InfiniteGridController::SpawnSegment(int gridX, int gridY) {
  Ref<InfiniteGridSegment> segment;
  if (_activeBiome && _activeBiome->TryGetInfiniteGridSegment(segment) && segment) {
    segment->GetTransform()->SetParent(_gridRoot);
  } else {
    if (!_segmentPool || !_segmentTemplate) return;
    segment = _segmentPool->GetInstance(_segmentTemplate);
    if (!segment) return;
    _pooledSegments.insert(segment);
  }
  // Placed and entered in the array before Init and DoSpawn, so that spawning starts with the
  // segment already in its cell.
  segment->GetTransform()->SetLocalPosition(GetCellLocalPosition(gridX, gridY));
  _activeGrid[CellIndex(gridX, gridY)] = segment;
  segment->Init(_activeBiome);
  segment->DoSpawn();
}

// Needs the ascending order made in C_Init. With events at 2, 5 and 5, a count of 5 raises both
// fives in one go, the one at 2 having left the list earlier.
void InfiniteGridController::CheckShiftEvents() {
  size_t passed = 0;
  while (passed < _gridShiftEvents.size() &&
         _gridShiftEvents[passed].NumberOfShifts <= _gridShiftCount) {
    ++passed;
  }
  // Taken out before they are told, so that a listener shifting the grid again cannot fire one
  // twice.
  std::vector<GridShiftEvent> due(std::make_move_iterator(_gridShiftEvents.begin()),
                                  std::make_move_iterator(_gridShiftEvents.begin() + passed));
  _gridShiftEvents.erase(_gridShiftEvents.begin(), _gridShiftEvents.begin() + passed);
  for (GridShiftEvent& event : due) event.OnNumberOfShifts.Raise();
}

// --- Placing ---

void InfiniteGridController::OffsetGrid(Vec3 offset) {
  // Both take the same offset, so a recentring causes no shift: with cells 100 wide and the origin
  // at 0, a player at 80 is at 0.8, and after all have moved by -80 still is.
  _gridOriginPosition += offset;
  if (_gridRoot) _gridRoot->SetPosition(_gridRoot->GetPosition() + offset);
}

void InfiniteGridController::CenterGridOnTarget() { CenterGridOnTarget(_playerRoot); }

void InfiniteGridController::CenterGridOnTarget(Ref<Transform> target) {
  if (!target) return;
  Vec3 p = target->GetPosition();
  if (useHeadsetForPos) p.y = 0;
  _gridOriginPosition = p;
  if (_gridRoot) {
    // Segments are positioned by a corner, so going back half the grid's width puts the target in
    // the middle of an odd grid: with 7 cells the root lies 3.5 widths back, and cell 3 spans -0.5
    // to 0.5 around the target while the origin cell is 0.
    _gridRoot->SetPosition(p - 0.5f * Vec3(_segmentBounds.x * static_cast<float>(X_DIM), 0.0f,
                                           _segmentBounds.z * static_cast<float>(Y_DIM)));
  }
}

void InfiniteGridController::FindAndSetActiveGridOriginCords() {
  if (!_playerRoot) return;
  const Vec2 p = GetPlayerGridPos();
  // Only the origin's numbers change; no segment is moved, spawned or parked here.
  _activeGridOriginCoords = {static_cast<int>(std::trunc(p.x)), static_cast<int>(std::trunc(p.y))};
}

Vec3 InfiniteGridController::GetGridWorldPosition(int xOffset, int yOffset) const {
  // In a grid of 7 the centre is 3, so offsets past 3 or -3 land on the edge cell.
  const int x = std::clamp(_centerGridCoords.first + xOffset, 0, X_DIM - 1);
  const int y = std::clamp(_centerGridCoords.second + yOffset, 0, Y_DIM - 1);
  const Ref<InfiniteGridSegment> segment = _activeGrid[CellIndex(x, y)];
  if (!segment) return _gridOriginPosition;
  return segment->GetTransform()->GetPosition() + _segmentBounds * 0.5f;
}

Ref<InfiniteGridSegment> InfiniteGridController::GetSegment(int x, int y) const {
  if (x < 0 || x >= X_DIM || y < 0 || y >= Y_DIM) return nullptr;
  return _activeGrid[CellIndex(x, y)];
}

void InfiniteGridController::DistanceCullTiles(float dist) {
  // Where the camera is in the world: a player inside a mech or a headset sees the world from
  // there, while the camera's place in that space's own coordinates lies by the origin.
  const Vec3 camera = VPCameraAccess::Get().GetPosition(/*beforeOffsetFromPlayer=*/false);
  const float limit = dist * dist;
  for (const Ref<InfiniteGridSegment>& segment : _activeGrid) {
    if (!segment) continue;
    const Vec3 d = (segment->GetTransform()->GetPosition() - camera).WithY(0.0f);
    // Told the answer either way, so a segment that is back in range gets false. One exactly at
    // the limit is kept.
    segment->Cull(d.LengthSquared() > limit);
  }
}

// --- Biomes and environment ---

void InfiniteGridController::SetNewBiome(Ref<BaseInfiniteGridBiome> newActiveBiome) {
  // Ignoring a null keeps the old biome in force, and ignoring the active one avoids a second
  // Init.
  if (!newActiveBiome || newActiveBiome == _activeBiome) return;
  _activeBiome = newActiveBiome;
  _activeBiome->Init();
}

void InfiniteGridController::SetNewEnvironmentProperties(Ref<EnvironmentProperties> set) {
  if (useBiomeSpecificEnviroProps) _nextEnvironmentProperties = set;
}

void InfiniteGridController::PostProcess(EnvironmentProperties& /*indoor*/,
                                         EnvironmentProperties& outdoor) {
  if (!_currentEnvironmentProperties) return;
  if (_nextEnvironmentProperties) {
    // The current set is both the start and the result of the blend, so each frame goes on from
    // where the last one stopped, by a share of 0.02 at speed 1 and 50 frames a second.
    _currentEnvironmentProperties->Blend(*_currentEnvironmentProperties,
                                         *_nextEnvironmentProperties,
                                         Time::Delta() * _environmentPropertyTransitionSpeed);
  }
  outdoor.CopyFrom(*_currentEnvironmentProperties);
}

}  // namespace vp
