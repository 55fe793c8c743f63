#pragma once

#include <vector>

#include "engine/math/color.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class BaseEnemyGroup;
class BoxCollider;
class EnvironmentProperties;
class HotYogaRoomController;
class LarvaeSpawnGroup;
class SpaSaveProgressor;
class SpaSteamHazard;
class SpaYogaBallCannon;
class VPMusicEvent;
class VPConversationBeatData;
class VPDialogueData;

/// The hot yoga fight: the doors shut, coloured steam fills the room and keeps the mech
/// overheating, five waves of larvae come, the floor vents fire in patterns and five cannons shoot
/// yoga balls, while two conversations play. At the end the steam clears, the lobby portal opens
/// and the spa records the room as done. The mech takes no damage meanwhile.
class HotYogaSequence final : public VPSequenceBigCoroutine, public IAbilityRestricter {
 public:
  /// The fog post-process's place on the room manager's stack.
  static constexpr int k_fogPostProcessOrder = 109;

  bool ArePrerequisitesMet() override { return true; }
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void CleanUpSequence() override;
  bool IsPermitted(VPRestrictableAbility ability) const override;

  void Initialize(Ref<HotYogaRoomController> roomController);
  void ColorFogPostProcess(EnvironmentProperties& insideProps, EnvironmentProperties& outsideProps);
  void EndSequence() { AbortSequence(); }

  Color GetCurrentRoomColor() const { return _currentRoomColor; }
  float GetAccumulatedTimeInFog() const { return _accumulatedTimeInFog; }
  bool IsShootingYogaBalls() const { return _shootingYogaBallsCurrentlyEnabled; }
  bool IsKeepingSteam() const { return _insideSteamCurrentlyEnabled; }

  /// The vent orders of the six patterns over `count` vents laid out five to a row.
  static std::vector<int> ForwardOrder(int count);
  static std::vector<int> BackwardsOrder(int count);
  static std::vector<int> LeftOrder(int count);
  static std::vector<int> RightOrder(int count);
  static std::vector<int> DiagonalOrder(int count);
  static std::vector<int> DiagonalBackOrder(int count);

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(HotYogaSequence);

  RoutineHandle Start(Routine routine);
  Routine IncreaseFogLevel(float amount, float time);
  Routine KeepMechOverheating();
  Routine FireSteamHazards(std::vector<int> order, float delay);
  Routine FireSteamHazardsForward(float delay);
  Routine FireSteamHazardsBackwards(float delay);
  Routine FireSteamHazardsLeft(float delay);
  Routine FireSteamHazardsRight(float delay);
  Routine FireSteamHazardsDiagonal(float delay);
  Routine FireSteamHazardsDiagonalBack(float delay);
  int VentCount() const { return static_cast<int>(SteamHazards.size()); }
  Routine AttackPatternOne();
  Routine AttackPatternTwo();
  Routine AttackPatternThree();
  Routine EndlessBarrage();
  void Shoot(int cannon);
  void Spawn(const Ref<LarvaeSpawnGroup>& group);
  Color ColorAt(int index) const;
  void SetRegistered(bool registered);

  std::vector<Ref<BaseEnemyGroup>> _boulderingEnemies;
  std::vector<Color> Colors;
  Ref<LarvaeSpawnGroup> LarvaeSpawnerOne;
  Ref<LarvaeSpawnGroup> LarvaeSpawnerTwo;
  Ref<LarvaeSpawnGroup> LarvaeSpawnerThree;
  Ref<LarvaeSpawnGroup> LarvaeSpawnerFour;
  Ref<LarvaeSpawnGroup> LarvaeSpawnerFive;
  std::vector<Ref<BoxCollider>> SteamDynamicTriggers;
  std::vector<Ref<SpaSteamHazard>> SteamHazards;
  std::vector<Ref<SpaSteamHazard>> OscillatingSteamHazards;
  std::vector<Ref<SpaYogaBallCannon>> YogaBallSpawner;
  float ShootForce = 250.0f;
  Ref<VPMusicEvent> Music;
  Ref<VPMusicEvent> EndMusic;
  Ref<VPConversationBeatData> _introConvo;
  Ref<VPConversationBeatData> _asmrConvo;
  Ref<SpaSaveProgressor> spaSave;
  Ref<VPDialogueData> roroFog;

  Ref<HotYogaRoomController> _roomController;
  Color _currentRoomColor;
  int _currentColorToLerpToIndex = 1;
  float _accumulatedTimeInFog = 0.0f;
  bool _shootingYogaBallsCurrentlyEnabled = false;
  bool _insideSteamCurrentlyEnabled = false;
  bool registered = false;
  bool fogPushed = false;
  std::vector<RoutineHandle> started;
};

}  // namespace vp
