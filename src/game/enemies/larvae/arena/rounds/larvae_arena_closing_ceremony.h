#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/core/math/min_max_range.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class ContestLarvaeBrain;
class EnvironmentProperties;
class LarvaeArenaController;
class LarvaeArenaPyreBoat;
class VPCustomDialogueActionHandle;
class VPMusicEvent;
class VPObject;

/// The end of a won contest: the light turns moody while Vude recites a poem, the crowd throws
/// roses, and the champion boards the pyre boat and burns. The poem's dialogue actions drive most
/// of it; the routine frames the poem.
class LarvaeArenaClosingCeremony final : public Component {
 public:
  static const VPCustomDialogueActionHandle cda_EnableClosingCeremonyRoses;
  static const VPCustomDialogueActionHandle cda_SetPoemMusic;
  static const VPCustomDialogueActionHandle cda_PyreBoatEnters;
  static const VPCustomDialogueActionHandle cda_SetGangplankExtended;
  static const VPCustomDialogueActionHandle cda_LarvaeBoards;
  static const VPCustomDialogueActionHandle cda_IgnitePyre;
  static const VPCustomDialogueActionHandle cda_SurvivorBurns;

  static constexpr int k_postProcessOrder = 99;
  static constexpr float k_moodBlendSeconds = 4.0f;

  Ref<Transform> roseSpawnCenter;
  Ref<LarvaeArenaPyreBoat> pyreBoat;
  std::vector<Ref<VPObject>> rosePool;  ///< Reused in turn.
  float roseSpawnRadius = 7.0f;         ///< Metres.
  float rosesPerSecond = 7.0f;

  void Initialize(Ref<LarvaeArenaController> controller);
  /// Marks the ceremony for a reset and runs it.
  RoutineHandle RunClosingCeremony();
  Routine C_RunClosingCeremony();
  void DoReset();
  void EnableCheering(bool enabled);
  void BurnSurvivor();
  void ApplyEnviroPropsProcessing(EnvironmentProperties& insideProps,
                                  EnvironmentProperties& outsideProps);

  /// Thrown so far, in turn over the pool.
  int GetNextRoseIdx() const { return nextRoseIdx; }
  float GetMoodyEnviroPropsBlendT() const { return moodyEnviroPropsBlendT; }
  Ref<ContestLarvaeBrain> GetChampion() const { return survivingLarvae; }
  bool IsThrowingRoses() const;

 private:
  VP_DESCRIBED(LarvaeArenaClosingCeremony);

  void SubscribeDialogueActions();
  Routine C_RoseLoop();
  void ThrowRose();
  void SetPoemMusic(bool play);
  void PyreBoatEnters(float journeyDuration);
  void LarvaeBoards();
  Routine C_BlendMood(float from, float to);
  Ref<Transform> GetZodidaAudioTarget() const;

  Ref<Transform> pyreBoatTarget;
  Ref<EnvironmentProperties> moodyEnviroPropsTemplate;
  Ref<Transform> larvaeBoatWaitingPoint;
  Ref<VPMusicEvent> poemMusic;
  MinMaxRange roseThrowVelocities{4.0f, 6.0f};  ///< Metres a second.
  MinMaxRange roseThrowPitchDegrees{30.0f, 60.0f};
  Ref<VPConversationBeatData> cb_victoryIntro;
  Ref<VPConversationBeatData> cb_vudePoem;
  Ref<VPConversationBeatData> cb_deliverTicketReward;

  Ref<ContestLarvaeBrain> survivingLarvae;  ///< The champion.
  Ref<LarvaeArenaController> arCon;
  RoutineHandle roseSpawnLoop;
  float moodyEnviroPropsBlendT = 0.0f;  ///< 0 to 1.
  bool needsReset = false;
  int nextRoseIdx = 0;
};

}  // namespace vp
