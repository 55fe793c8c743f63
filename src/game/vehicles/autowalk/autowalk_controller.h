#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/core/pooling/multi_object_pool.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

class AutoMechMovementController;
class BaseAutowalkBiome;
class BaseAutowalkSegment;
class EnvironmentProperties;
class MechLocomotion;
class RestrictionController;
class VPDirectSpawnPoint;
class VPSpawnPoint;

/// Walks the mech on its own through a stream of pooled segments: some behind, one active and some
/// ahead, each laid at the connection point of the one before. After every segment the whole
/// stream is shifted so that the mech stands at the origin again. The player rides as the data
/// body inside, with the mech's own controls restricted, and cannot enter the pilotable headset.
class AutowalkController final : public Component {
 public:
  /// Lifts the restrictions and hands the mech back. False in a jump, which goes on.
  bool TryPause();
  /// Takes the mech again; the active node starts over after a second.
  bool TryResume();
  /// The next new segment comes from the next biome; those laid out keep theirs.
  void ToNextBiome();
  void EarlyRelease();
  /// The biome that the walk starts in, or from which `ToNextBiome` counts.
  void LoadIntoBiome(int index);

  Ref<BaseAutowalkSegment> GetActiveSegment() const { return _activeSegment; }
  const std::vector<Ref<BaseAutowalkSegment>>& GetSegmentsAhead() const { return _segmentsAhead; }
  const std::vector<Ref<BaseAutowalkSegment>>& GetSegmentsBehind() const { return _segmentsBehind; }
  Ref<BaseAutowalkBiome> GetCurrentBiome() const { return _currentBiome; }
  Ref<EnvironmentProperties> GetCurrentEnvironmentProperties() const {
    return _currentEnvironmentProperties;
  }
  Ref<EnvironmentProperties> GetNextEnvironmentProperties() const {
    return _nextEnvironmentProperties;
  }
  bool IsWalking() const { return initialized; }
  /// Paused at a rest stop: the mech is the player's until it walks on, when the walk takes it
  /// again.
  bool IsResting() const { return initialized && pausedByTryPause && !_wasReleasedEarly; }

 private:
  VP_DESCRIBED(AutowalkController);

  void WhenEnabled() override;
  void WhenStarted() override;
  void WhenDisabled() override;

  static Routine SlowStart(Ref<AutowalkController> controller);
  void Init();
  bool CheckSetUp();
  Ref<BaseAutowalkSegment> GetNewSegment(Ref<BaseAutowalkSegment> connectingSegment);
  void StartPath();
  void OnPathComplete();
  void ToNextSegment();
  Routine C_DelayedRecenter();
  void Recenter();
  void SetNewEnvironmentProperties(Ref<EnvironmentProperties> newProperties);
  void PostProcess(EnvironmentProperties& indoorProps, EnvironmentProperties& outdoorProps);
  void Release();
  void TakeMech();
  Ref<EnvironmentProperties> GetWalkedBiomeProperties() const;

  Ref<AutoMechMovementController> _mechMovementController;
  Ref<RestrictionController> _restrictionController;
  std::vector<Ref<BaseAutowalkBiome>> _inspectorBiomes;
  bool _loopBiomes = false;
  float _environmentTransitionLength = 3.0f;              // seconds
  std::vector<Ref<BaseAutowalkSegment>> _segmentsAhead;   // nearest first
  std::vector<Ref<BaseAutowalkSegment>> _segmentsBehind;  // oldest first
  Ref<BaseAutowalkBiome> _currentBiome;
  int _currentBiomeIndex = 0;
  float _environmentTransitionTimer = 0.0f;
  Ref<BaseAutowalkSegment> _activeSegment;
  std::optional<Vennport::ObjectPooling::MultiObjectPool<BaseAutowalkSegment>> _objectPool;
  Ref<VPSpawnPoint> _sceneSpawnPoint;
  Ref<MechLocomotion> _locomotion;
  int _maxAhead = 3;
  int _maxBehind = 2;
  Ref<VPDirectSpawnPoint> _recenterSpawn;
  RoutineHandle _delayedRecenterRoutine;
  std::array<VPRestrictableAbility, 5> _autowalkRestrictions{
      VPRestrictableAbility::AnyTool, VPRestrictableAbility::MechThrottle,
      VPRestrictableAbility::MechJump, VPRestrictableAbility::MechArmLevers,
      VPRestrictableAbility::MechTurnPulleys};
  bool _wasReleasedEarly = false;
  Ref<EnvironmentProperties> _currentEnvironmentProperties;
  Ref<EnvironmentProperties> _nextEnvironmentProperties;

  bool initialized = false;
  bool pausedByTryPause = false;
};

}  // namespace vp
