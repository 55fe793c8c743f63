#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class ContestLarvaeBrain;
class LarvaeArenaController;
class LarvaeBody;
class VPAudioEvent;
struct Collision;
struct LarvaeArenaStats;
namespace VPAudio {
class VPAudioEmitter;
}

/// The contest's last round, for the two survivors of the discipline round: they face each other
/// on a platform, sweat through a drumroll and leap at its centre. The player's larva's stats
/// decide the winner before the leap; the winner kills the loser on contact, or when its leap ends.
class LarvaeArenaSingleCombatMinigame final : public Component {
 public:
  static constexpr int k_winnerScore = 100;
  /// A leap that comes down on something other than the floor ends after this many seconds.
  static constexpr float k_leapTimeout = 6.0f;

  /// Whether the player's larva, with these stats, wins the leap.
  static bool IsPlayerForecastToWin(const LarvaeArenaStats& stats);

  void Initialize(Ref<LarvaeArenaController> controller) { arCon = controller; }
  /// Marks the round for a reset and runs it.
  RoutineHandle RunSingleCombatChallenge();
  Routine C_RunSingleCombatChallenge();
  void CheckCollisionForLarvaeCombat(LarvaeBody& winnerLarvaeBody, const Collision& collision);
  void KillForecastedLoser();
  void DoReset();

  Ref<ContestLarvaeBrain> GetForecastedWinner() const { return forecastedWinner; }
  Ref<ContestLarvaeBrain> GetForecastedLoser() const { return forecastedLoser; }
  bool HasLoserBeenKilled() const { return hasLoserBeenKilled; }

 private:
  VP_DESCRIBED(LarvaeArenaSingleCombatMinigame);

  void WhenWoken() override;

  void MakeForecast();
  Routine C_MovePlatform(Vec3 from, Vec3 to);

  Ref<Transform> roundGeoRoot;
  float geoUnderFloorDist = 5.0f;                 ///< Metres.
  std::vector<Ref<Transform>> startingPositions;  ///< By survivor index.
  Ref<Transform> centerJumpTarget;
  Ref<VPConversationBeatData> cb_singleCombatIntro;
  Ref<VPConversationBeatData> cb_roommateConvoWillWin;
  Ref<VPConversationBeatData> cb_roommateConvoWillLose;
  Ref<VPConversationBeatData> cb_victorDecided;
  Ref<VPAudioEvent> sfx_jumpSignal;
  Ref<VPAudioEvent> sfx_drumroll;

  Ref<LarvaeArenaController> arCon;
  Ref<ContestLarvaeBrain> forecastedWinner;
  Ref<ContestLarvaeBrain> forecastedLoser;
  bool hasLoserBeenKilled = false;
  Vec3 roundGeoStartPos;
  bool needsReset = false;
};

}  // namespace vp
