#pragma once

#include <array>
#include <vector>

#include "engine/scene/component.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/enemies/larvae/arena/props/larvae_arena_stoplight.h"

namespace vp {

class ContestLarvaeBrain;
class LarvaeArenaController;
class LarvaeArenaGooThief;
class LarvaeBody;
class VPAudioEvent;
class VPMusicEvent;
class VPObject;

/// The contest's second round, for the three survivors of the frenzy: each waits before a goo
/// thief on a podium while the light is red, tempted to dive at it; giving in on red costs points
/// and eating on green earns them, by the order of eating. Then the lowest scorer is zapped.
class LarvaeArenaDisciplineMinigame final : public Component {
 public:
  static constexpr float k_temptationSeconds = 13.6f;
  static constexpr int k_numScoredEats = 3;

  void Initialize(Ref<LarvaeArenaController> controller);
  /// Marks the round for a reset and runs it; the handle ends with the zap conversation.
  RoutineHandle RunDisciplineChallenge();
  Routine C_RunDisciplineChallenge();
  void ReportThiefEaten(Ref<VPObject> thief, const std::vector<Ref<LarvaeBody>>& responsibleLarvae);
  void TryPlayBark(Ref<VPBarkContainer> bc);
  void DoReset();

  bool IsSignalGreen() const { return isSignalGreen; }
  int GetNumTargetsEaten() const { return numTargetsEaten; }

 private:
  VP_DESCRIBED(LarvaeArenaDisciplineMinigame);

  void WhenWoken() override;

  void OnLarvaeDisciplineDive(ContestLarvaeBrain& larva);
  void OnPlayerResist(ContestLarvaeBrain& /*larva*/) { TryPlayBark(bc_PlayerLarvaeResist); }
  void OnPlayerMidResistance(ContestLarvaeBrain& /*larva*/) { TryPlayBark(bc_EncourageLarvae); }
  /// Once a round; false when the table has no entry left.
  bool TakeScore(const std::array<int, k_numScoredEats>& table, int contestantIndex, int& score);
  Routine C_MoveGroup(Ref<Transform> group, Vec3 from, Vec3 to, float seconds, bool easeOut);
  void SetStoplights(LarvaeArenaStoplight::State state);
  Ref<LarvaeArenaGooThief> ThiefOf(const ContestLarvaeBrain& larva) const;

  std::vector<Ref<Transform>> startingPositions;  ///< By survivor index.
  Ref<Transform> podiumsRoot;
  Ref<Transform> gooThievesRoot;
  float geoUnderFloorDist = 10.0f;                   ///< Metres.
  std::vector<Ref<LarvaeArenaGooThief>> gooThieves;  ///< By survivor index.
  Ref<VPMusicEvent> disciplineRoundMusic;
  Ref<VPAudioEvent> sfx_disciplineRoundEnd;
  // By discipline rank, D first.
  std::vector<float> disciplineToAttemptIntervals{2.0f, 2.5f, 3.5f, 4.5f, 12.0f};
  std::vector<float> nonsingingDisciplineToRestraintChances{0.0f, 0.0f, 0.35f, 0.65f, 1.0f};
  std::vector<float> singingDisciplineToRestraintChances{0.25f, 0.65f, 0.85f, 1.0f, 1.0f};
  Ref<VPConversationBeatData> cb_disciplineRoundIntro;
  Ref<VPConversationBeatData> cb_roommateDuringRoundConvo;
  Ref<VPConversationBeatData> cb_killLowestLarvae;
  Ref<VPBarkContainer> bc_PlayerLarvaeResist;
  Ref<VPBarkContainer> bc_EncourageLarvae;
  Ref<VPBarkContainer> bc_CommentBadDiscipline;
  Ref<VPBarkContainer> bc_PlayerLarvaeGiveIn;
  Ref<VPAudioEvent> sfx_goodEat;
  Ref<VPAudioEvent> sfx_badEat;
  /// By the order of eating.
  std::array<int, k_numScoredEats> orderedGiveInScores{-100, -75, -50};
  std::array<int, k_numScoredEats> orderedRestraintScores{100, 75, 50};

  Ref<LarvaeArenaController> arCon;
  bool isSignalGreen = false;
  int numTargetsEaten = 0;
  Vec3 gooThievesStartPos;
  Vec3 podiumsStartPos;
  bool needsReset = false;
  bool isRoundActive = false;
  VPBarkContainerInstanceGroup barkPlayer;
  float nextBarkAllowedTs = -1.0f;  ///< Pause-friendly.
  std::vector<Ref<VPBarkContainer>> barksPlayedThisRound;
  bool hasSubscribedEvents = false;
  /// Contestants whose dive is heard.
  std::vector<Ref<ContestLarvaeBrain>> diveSubscribed;
  /// Contestants scored this round.
  std::vector<int> scoredThisRound;
};

}  // namespace vp
