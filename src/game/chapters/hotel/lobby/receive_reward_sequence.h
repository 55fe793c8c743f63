#pragma once

#include "game/chapters/hotel/lobby/merge_hotel_frame.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class RLDQuestRewardObj;

/// The end of the hotel's questline: Ruzadideve hands the mech the hotel's reward, records it in
/// the district's questline, takes a call and leaves by the elevator.
class ReceiveReward_MergeHotelSequence final : public BaseMergeHotelSequence {
 public:
  void InitializeInactive() override;
  void OnLoadedInitialize() override;
  /// The chain moves on and the reward counts as the player's, before anything is said.
  void SaveQuestObjStatus();

  Ref<RLDQuestRewardObj> _rewardObj;
  Ref<Transform> _usePhonePoint;
  Ref<VPConversationBeatData> _rewardConvoPart1;
  Ref<VPConversationBeatData> _iveGotIt;
  Ref<VPConversationBeatData> _onThePhoneConversation;
  Ref<VPConversationBeatData> _digitalLeatherConvo;

 private:
  VP_DESCRIBED(ReceiveReward_MergeHotelSequence);

  Routine SequenceBody() override;
  Routine C_HoldPhone();

  RoutineHandle _holdPhoneRoutine;
};

}  // namespace vp
