#pragma once

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/core/pooling/multi_object_pool.h"

namespace vp {

class BaseInfiniteGridBiome;
class EnvironmentProperties;
class InfiniteGridSegment;
class PauseStateHelper;
class VPSpawnPoint;

/// Keeps a fixed array of square segments round the player over ground without end. When the
/// player strays past the shift radius from the origin cell, the array moves on by one cell: the
/// row or column left behind is given back and parked, a new one is filled ahead. Far segments are
/// culled. The floating-origin recentring of the mech, the headset and the trench moves the grid
/// along with the player through `OffsetGrid`.
class InfiniteGridController final : public Component {
 public:
  /// Fires once, at the shift that brings the count to `NumberOfShifts`.
  struct GridShiftEvent {
    VP_DESCRIBED(GridShiftEvent);

    int NumberOfShifts = 1;
    Event<> OnNumberOfShifts;
  };

  /// Metres: the distance of every culling pass the grid runs itself.
  static constexpr float cullDistance = 600.0f;
  /// Seconds between the timed culling passes.
  static constexpr float kCullInterval = 3.0f;

  void OffsetGrid(Vec3 offset);
  /// Ignored for a missing biome or the active one. Only segments spawned later use it.
  void SetNewBiome(Ref<BaseInfiniteGridBiome> newActiveBiome);
  void DistanceCullTiles(float dist);
  /// The origin cell becomes the player's grid position, truncated toward zero.
  void FindAndSetActiveGridOriginCords();
  /// The centre of the cell at that offset from the centre cell, clamped to the grid.
  Vec3 GetGridWorldPosition(int xOffset, int yOffset) const;
  void CenterGridOnTarget();
  void CenterGridOnTarget(Ref<Transform> target);
  void ShiftGrid(int xDir, int yDir);
  void OnPauseStateChange(bool shouldBePaused);
  void SetNewEnvironmentProperties(Ref<EnvironmentProperties> set);
  /// Eases the current environment towards the next and hands it to the outdoors.
  void PostProcess(EnvironmentProperties& indoor, EnvironmentProperties& outdoor);

  Ref<InfiniteGridSegment> GetSegment(int x, int y) const;
  Ref<InfiniteGridSegment> GetCenterSegment() const { return centerSegment; }
  std::pair<int, int> GetActiveGridOriginCoords() const { return _activeGridOriginCoords; }
  std::pair<int, int> GetCenterGridCoords() const { return _centerGridCoords; }
  int GetGridShiftCount() const { return _gridShiftCount; }
  Vec3 GetSegmentBounds() const { return _segmentBounds; }
  Vec3 GetGridOriginPosition() const { return _gridOriginPosition; }
  Vec2 GetCurrentPlayerGridPos() const { return currentPlayerGridPos; }
  Ref<BaseInfiniteGridBiome> GetActiveBiome() const { return _activeBiome; }
  Ref<EnvironmentProperties> GetCurrentEnvironmentProperties() const {
    return _currentEnvironmentProperties;
  }
  bool IsCurrentlyPaused() const { return _isCurrentlyPaused; }
  int GetXDim() const { return X_DIM; }
  int GetYDim() const { return Y_DIM; }

 private:
  VP_DESCRIBED(InfiniteGridController);

  static constexpr int kPostProcessOrder = 10;

  void WhenWoken() override;
  void WhenStarted() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void EveryFrame() override;
  void WhenDestroyed() override;

  Routine C_Init();
  Vec2 GetPlayerGridPos() const;
  Ref<Transform> GetFollowedRoot() const;
  void SpawnSegment(int gridX, int gridY);
  void ParkSegment(InfiniteGridSegment& segment);
  void CheckShiftEvents();
  Vec3 GetCellLocalPosition(int gridX, int gridY) const;
  int CellIndex(int x, int y) const { return x * Y_DIM + y; }

  Ref<InfiniteGridSegment> _startingCenterSegment;
  Ref<BaseInfiniteGridBiome> _startingBiome;
  Ref<Transform> _gridRoot;
  Ref<InfiniteGridSegment> _segmentTemplate;
  bool useHeadsetForPos = false;
  bool centerOnStart = true;
  Ref<Transform> OverrideInitialGenerationTransform;
  bool useBiomeSpecificEnviroProps = true;
  float _environmentPropertyTransitionSpeed = 1;
  std::vector<GridShiftEvent> _gridShiftEvents;
  Ref<VPSpawnPoint> _resetSpawn;
  int X_DIM = 7;
  int Y_DIM = 7;
  float SHIFT_RADIUS = 0.75f;  ///< Cell widths from the origin cell.
  bool usePauseStateHelper = false;

  std::optional<Vennport::ObjectPooling::MultiObjectPool<InfiniteGridSegment>> _segmentPool;
  /// The cells, x outer: [x * Y_DIM + y].
  std::vector<Ref<InfiniteGridSegment>> _activeGrid;
  /// Copies that came from the pool, which alone go back to it.
  std::set<Ref<InfiniteGridSegment>> _pooledSegments;
  Ref<BaseInfiniteGridBiome> _activeBiome;
  Ref<Transform> _playerRoot;
  Vec3 _segmentBounds;
  Vec3 _gridOriginPosition;
  std::pair<int, int> _activeGridOriginCoords{0, 0};
  std::pair<int, int> _centerGridCoords{0, 0};
  int _gridShiftCount = 0;
  std::shared_ptr<PauseStateHelper> _pauseStateHelper;
  bool _isCurrentlyPaused = false;
  Vec2 currentPlayerGridPos;
  float cullTimer = 0;
  Ref<InfiniteGridSegment> centerSegment;
  Ref<EnvironmentProperties> _currentEnvironmentProperties;
  Ref<EnvironmentProperties> _nextEnvironmentProperties;
  bool _initialised = false;
};

}  // namespace vp
