#pragma once

#include <vector>

#include "game/chapters/hotel/lobby/merge_hotel_frame.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

struct Collision;
class BoilerRoom_MergeHotelSequence;
class EyeballPopcorn_MergeSequence;
class MechCollisionTrigger;
class PunchCollider;
class VPNpc;

/// The first visit: Toni leaves the hotel as the mech comes in. However it ends, the interview is
/// next.
class TonyLeavingMergeHotelSequence final : public BaseMergeHotelSequence {
 public:
  void InitializeInactive() override;
  void OnLoadedInitialize() override;
  void CleanUpSequence() override;

  Ref<VPConversationBeatData> _conversation;
  Ref<Transform> _floStartingPosition;
  Ref<VPNpc> _tonyNpc;

 private:
  VP_DESCRIBED(TonyLeavingMergeHotelSequence);

  Routine SequenceBody() override;
  Routine C_HideToniLater();
};

/// A word in the lobby, then the wine-and-alligator merge.
class BeforeWineAlligator_MergeSequence final : public BaseMergeHotelSequence {
 public:
  void OnLoadedInitialize() override;
  void MarkFinished() override;

  Ref<BaseMergeHotelSequence> _followUpSequence;
  Ref<VPConversationBeatData> _postMergeConvo;

 private:
  VP_DESCRIBED(BeforeWineAlligator_MergeSequence);

  Routine SequenceBody() override;
};

/// The lobby between the first two merges; its end starts the building-and-fishbowl merge.
class BeforeBuildingFishbowl_MergeSequence final : public BaseMergeHotelSequence {
 public:
  void OnQueuedInitialize() override;
  void OnLoadedInitialize() override;
  void MarkFinished() override;

  Ref<BaseMergeHotelSequence> _followUpSequence;
  Ref<VPConversationBeatData> _firstTriggerDialogue;
  std::vector<Ref<VPConversationBeatData>> _ambientDialogues;

 private:
  VP_DESCRIBED(BeforeBuildingFishbowl_MergeSequence);

  Routine SequenceBody() override;

  bool _initializedThroughLoad = false;
};

/// Popcorn and Eyeball chat in the lobby until the mech walks up to them or punches one; then their
/// merge begins.
class BeforePopcornEyeball_MergeSequence final : public BaseMergeHotelSequence {
 public:
  static constexpr float IDLE_LOOP_DELAY = 5.0f;

  void InitializeInactive() override;
  void OnQueuedInitialize() override;
  void OnLoadedInitialize() override;

  bool WasNpcPunched() const { return _wasNpcPunched; }

  Ref<EyeballPopcorn_MergeSequence> _mergeSequence;
  Ref<Transform> _popcornStartingPos;
  Ref<Transform> _eyeballStartingPos;
  Ref<VPNpc> _popcornNpc;
  Ref<VPNpc> _eyeballNpc;
  Ref<PunchCollider> _popcornPunchCollider;
  Ref<PunchCollider> _eyeballPunchCollider;
  Ref<MechCollisionTrigger> _approachTrigger;
  Ref<VPConversationBeatData> _idleChatConversation;
  Ref<VPBarkContainer> _repeatingBarks;

 private:
  VP_DESCRIBED(BeforePopcornEyeball_MergeSequence);

  Routine SequenceBody() override;
  void Prepare();
  void OnNpcPunched(const Collision& collision);
  void StopListeningToPunches();

  bool _wasNpcPunched = false;
};

/// Ruzadideve waits in the lobby; walking up to her starts the boiler-room trip.
class LobbyBeforeBoiler_MergeHotelSequence final : public BaseMergeHotelSequence {
 public:
  void InitializeInactive() override;
  void OnQueuedInitialize() override;
  void OnLoadedInitialize() override;

  Ref<Transform> _ruzadideveLoadPos;
  Ref<BoilerRoom_MergeHotelSequence> _boilerSequence;
  Ref<MechCollisionTrigger> _approachTrigger;

 private:
  VP_DESCRIBED(LobbyBeforeBoiler_MergeHotelSequence);

  Routine SequenceBody() override;
  void Prepare();
};

/// The hotel at rest once its questline is over. Nothing starts it.
class PostQuestline_MergeHotelSequence final : public BaseMergeHotelSequence {
 public:
  void OnLoadedInitialize() override;

 private:
  VP_DESCRIBED(PostQuestline_MergeHotelSequence);
};

}  // namespace vp
