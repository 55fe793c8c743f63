#pragma once

#include <vector>

#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class EnemyEncounterGroup;
class RatVent;
class RoroRat;
class VPConversationBeatData;
class VPDialogueData;
class VPNpc;

/// The security-drone fight at the climbing wall in two waves; afterwards, while the player dawdles
/// instead of heading on to hot yoga, Zozivo pops out of the vent nearest the data body once.
class RockClimbingSequence final : public VPSequenceBigCoroutine {
 public:
  static constexpr float k_lookThreshold = 0.9f;   // cosine of the view cone
  static constexpr float k_zozivoHoldTime = 3.0f;  // seconds out of the vent

  void FirstDefeted() { isFirstDefeted = true; }
  void SecondDefeted() { isSecondDefeted = true; }
  void SetupRat();

  bool IsZozivoDone() const { return zozivoSpoken; }

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(RockClimbingSequence);

  Routine C_Zozivo();
  Ref<VPNpc> Roro() const { return RORO; }

  Ref<VPConversationBeatData> startFight;
  Ref<VPDialogueData> endFight;
  Ref<VPDialogueData> zozivoDoor;
  Ref<VPDialogueData> daverudMoreDrones;
  Ref<VPDialogueData> hostilesAhead;  ///< Optional.
  Ref<EnemyEncounterGroup> firstWave;
  Ref<EnemyEncounterGroup> secondWave;
  Ref<VPSequenceBigCoroutine> _hotyoga;
  Ref<Transform> entranceClimb;

  bool isFirstDefeted = false;
  bool isSecondDefeted = false;
  bool zozivoSpoken = false;
  Ref<VPNpc> RORO;
  Ref<RoroRat> _roroRat;
  std::vector<Ref<RatVent>> _hangoutVents;
  Ref<RatVent> _currentVent;
};

/// Opens the climbing area's way in once the player has entered the room. It may play again.
class ClimbingSequence final : public VPSequenceBigCoroutine {
 public:
  bool ArePrerequisitesMet() override { return true; }
  void EnterRoom() { playerEntered = true; }

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(ClimbingSequence);

  Ref<Transform> entrance;
  bool playerEntered = false;
};

}  // namespace vp
