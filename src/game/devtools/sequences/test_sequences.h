#pragma once

#include "game/npc/vp_spatial_target.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class BaseNpcLocomotion;
class VPBarkContainer;
class VPConversationBeatData;
class VPHurryUpDialogueUnit;

/// A conversation started by the G key.
class Sequence_A_Test final : public VPSequenceBigCoroutine {
 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(Sequence_A_Test);

  void EveryFrame() override;

  Ref<VPConversationBeatData> myConvo;
  Ref<VPHurryUpDialogueUnit> doTheThing;
  Ref<VPBarkContainer> myBark;
};

/// NPCs that walk a loop between an elevator and a loft, for ever.
class TestNpcScriptedSequence final : public Component {
 private:
  VP_DESCRIBED(TestNpcScriptedSequence);

  void WhenStarted() override;
  Routine C_Loop();
  /// Sends one navigator and counts its end.
  void Send(BaseNpcLocomotion& navigator, VPSpatialTarget goal);

  std::vector<Ref<BaseNpcLocomotion>> navigators;
  Ref<Transform> baseOfElevatorTarget;
  Ref<Transform> loftTarget;
  std::vector<Vec3> originalAgentPositions;
  int arrived = 0;
};

}  // namespace vp
