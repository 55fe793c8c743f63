/*
 * Declares three beats of the merge hotel, each derived from BaseMergeHotelSequence and run
 * through its own SequenceBody coroutine. The first and third split the beat into further C_
 * routines, while the Wine and Alligator beat declares the body alone. Public Ref fields name the
 * scene objects, conversations and barks a beat works with; the private members carry run state
 * from one step to another. Only the Building and Fishbowl beat publishes how its merge ended,
 * through WasMergeSuccess.
 */
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "game/chapters/hotel/lobby/merge_hotel_frame.h"
#include "game/dialogue/actions/dg_action_subscription_group.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/story/moments/wait_for_players_attention_object.h"

namespace vp {

// Forward declarations are enough for types that appear below only inside Ref or as a declared
// static member. A source file that uses or defines those members needs the full headers.
class Animator;
class GooSpawnHelper;
class MechCollisionTrigger;
class MergeActivityHelper;
class MergeMurderController;
class NpcVoicePassthrough;
class PostSequenceTvConversations;
class RootableObjectBehavior;
class TimelineController;
class TimelinePlayer;
class VPAudioEvent;
class VPCustomDialogueActionHandle;
class VPDialogueSource;
class VPNpc;

/// The conference room: the Building and the Fishbowl are merged over the hotel's network, which
/// the player must find and catch on a good moment. A merge that never comes kills the Building.
class BuildingFishbowl_MergeSequence final : public BaseMergeHotelSequence {
 public:
  // Separate from the constant of the same name in EyeballPopcorn_MergeSequence, which is 3, so
  // changing one leaves the other beat's timing alone.
  static constexpr float HURRY_UP_DELAY = 7.0f;
  // These two handles are static, so every instance shares them, while the subscriptions and the
  // registered flag further down belong to one instance. They are only declared here and need one
  // definition each in a source file.
  static const VPCustomDialogueActionHandle cda_SetTVAnimatorTrigger;
  static const VPCustomDialogueActionHandle cda_PlayBuildingDeath;

  void RegisterDialogueActions();
  void ClearAllDialogActions();

  // Reads true from construction on, because the field starts that way. A caller that asks before
  // the merge is decided therefore cannot tell a success from a merge still to come.
  bool WasMergeSuccess() const { return _wasMergeSuccess; }

  Ref<MergeActivityHelper> _mergeActivityHelper;
  // The default differs from the other two beats, which use 1 and 3. Here and in the Wine and
  // Alligator beat the port is a field that can be set per instance; the motel's is a compile-time
  // constant.
  int _elevatorPortIndex = 2;
  Ref<NpcVoicePassthrough> _ruzadideveRadio;
  Ref<MechCollisionTrigger> _approachTrigger;
  // Held by value, unlike the Ref fields around it, which is why its header is included above and
  // not replaced by a forward declaration.
  WaitForPlayersAttentionObject _playersAttention;
  Ref<VPDialogueSource> _buildingDialogSource;
  Ref<Transform> _postMergeDialogSourcePos;
  Ref<Animator> _fishbowlAnimator;
  Ref<TimelinePlayer> _deathTimeline;
  Ref<TimelineController> _waitingForMergeTimeline;
  Ref<PostSequenceTvConversations> _postSequenceTv;
  Ref<SceneObject> _connectionLostTv;
  Ref<VPDialogueData> _betterGrabThePhoneBark;
  Ref<VPConversationBeatData> _phoneConversation;
  Ref<VPConversationBeatData> _elevatorDownCoversation;
  Ref<VPConversationBeatData> _ambientEntranceConversation;
  Ref<VPConversationBeatData> _onApproachConversation;
  Ref<VPConversationBeatData> _primeTheMachineConversation;
  Ref<VPConversationBeatData> _networkAttachmentConversation;
  Ref<VPConversationBeatData> _lookForTheNetworkLightHurryUp;
  Ref<VPConversationBeatData> _foundTheLightConversation;
  Ref<VPConversationBeatData> _buildingDiesConversation;
  Ref<VPConversationBeatData> _buildingSurvivesConversation;
  Ref<VPConversationBeatData> _elevatorUpConversation;
  Ref<VPConversationBeatData> _elevatorUpSongConversation;
  /// Kept for content; the beat does not use it.
  Ref<VPConversationBeatData> _waitingForMergeConversation;
  Ref<VPBarkContainer> _mergeConnectorHurryUps;
  Ref<VPBarkContainer> _primeMachineHurryUps;
  /// Kept for content; nothing reads them.
  bool _DEBUG_skipPhoneCall = false;
  bool _DEBUG_skipElevator = false;

 private:
  VP_DESCRIBED(BuildingFishbowl_MergeSequence);

  void WhenDestroyed() override;
  Routine SequenceBody() override;
  Routine C_MergeSequence();
  Routine C_ConnectionLostLater();
  void PlayBuildingDeath();

  // Only a failure has to be written here: a run that never touches the flag counts as a success.
  bool _wasMergeSuccess = true;
  DgActionSubscriptionGroup _dialogueSubscriptions;
  bool _dialogActionsRegistered = false;
};

/// A hotel room: Dr. Bush talks the player through merging the Wine and the Alligator, and goes on
/// talking whatever the player does.
class WineAlligator_MergeSequence final : public BaseMergeHotelSequence {
 public:
  Ref<MergeActivityHelper> _mergeActivityHelper;
  Ref<SceneObject> _inHotelRoomRoot;
  int _elevatorPortId = 1;
  Ref<TimelineController> _rabbitTimeline;
  Ref<Animator> _rabbitAnimator;
  // Starts empty, so code that picks from it must allow for having no entries as well as for a
  // null Ref in an entry.
  std::vector<Ref<VPConversationBeatData>> _connectorsDelayConversations;
  bool _skipPhoneCall = false;
  Ref<VPConversationBeatData> _lobbyCallConversation;
  Ref<VPConversationBeatData> _elevatorDownConversation;
  Ref<VPConversationBeatData> _enterRoomAmbientConversation;
  Ref<VPConversationBeatData> _introduceDrBushConversation;
  Ref<VPConversationBeatData> _primingRequest;
  Ref<VPConversationBeatData> _primingThankYou;
  Ref<VPConversationBeatData> _bushsMergeMonologue;
  Ref<VPConversationBeatData> _endOfMonologue;
  Ref<VPConversationBeatData> _flipTheSwitchHurryUps;
  Ref<VPConversationBeatData> _bushTalkInterruptedConversation;
  Ref<VPConversationBeatData> _readyToGoWhenYouAre;
  Ref<VPConversationBeatData> _elevatorBackToLobby;

 private:
  VP_DESCRIBED(WineAlligator_MergeSequence);

  void WhenWoken() override;
  Routine SequenceBody() override;
};

/// The motel room: Zozivo's plan to let the Eyeball and the Popcorn die in their merge, which the
/// player can bring about by pulling the plug.
class EyeballPopcorn_MergeSequence final : public BaseMergeHotelSequence {
 public:
  static constexpr int MOTEL_PORT = 3;
  static constexpr float WAITING_IN_ELEVATOR_TIME = 5.0f;
  static constexpr float HURRY_UP_DELAY = 3.0f;

  /// Its lead-in calls this just before the beat starts: the plug stays in until the merge runs.
  void OnQueuedInitialize() override;

  void SendZozivoToMainRoom();
  void SendZozivoAway();
  void SetPopcornAndEyeballLookAtMech();
  void SetPopcornAndEyeballLookAtEachOther();
  // The arguments are taken by value because a coroutine outlives the call expression that made
  // it: the copies live in its frame across each wait. Reference parameters could dangle once the
  // caller's temporaries are gone. An empty onBothArrived throws std::bad_function_call if it is
  // invoked, so pass a callable or test it first.
  Routine C_SendPopcornAndEyeballToPositions(Ref<Transform> popcornGoal, Ref<Transform> eyeballGoal,
                                             Ref<SimpleNavMap::NavigationMap> navigationMap,
                                             std::function<void()> onBothArrived);

  Ref<MergeActivityHelper> _mergeActivityHelper;
  Ref<Transform> _popcornMotelRoomPos;
  Ref<Transform> _eyeballMotelRoomPos;
  Ref<VPNpc> _popcornNpc;
  Ref<VPNpc> _eyeballNpc;
  Ref<VPNpc> _boeNpc;
  Ref<SimpleNavMap::NavigationMap> _motelRoomNavigationMap;
  Ref<RootableObjectBehavior> _plugObj;
  Ref<VPAudioEvent> _blackoutSfxLoop;
  Ref<TimelineController> _noKillEndingTimeline;
  Ref<GooSpawnHelper> _noKillGooSpawn;
  Ref<MergeMurderController> _mergeMurderController;
  // An instance pointer, not a Ref to a bark container like _electrodeHurryUps and
  // _primingHurryUps. It stands for one bark under way, so it is run state even though it sits
  // among the content fields.
  BarkInstancePtr _waitingHurryUp;
  Ref<VPConversationBeatData> _lobbyApproachConversation;
  Ref<VPConversationBeatData> _walkingToElevatorConversation;
  Ref<VPConversationBeatData> _elevatorToRoomConversation;
  Ref<VPConversationBeatData> _enteringRoomConversation;
  Ref<VPConversationBeatData> _zozivosPlanConversation;
  Ref<VPConversationBeatData> _mergeIntroductionConversation;
  Ref<VPConversationBeatData> _primeTheMachineConversation;
  Ref<VPConversationBeatData> _startTheMergeConversation;
  Ref<VPConversationBeatData> _doItNowScream;
  Ref<VPConversationBeatData> _killedConvo1;
  Ref<VPConversationBeatData> _didntKillConvo1;
  Ref<VPConversationBeatData> _didntKillConvo2;
  Ref<VPConversationBeatData> _elevatorBackToLobbyConversation;
  Ref<VPBarkContainer> _electrodeHurryUps;
  Ref<VPBarkContainer> _primingHurryUps;

 private:
  VP_DESCRIBED(EyeballPopcorn_MergeSequence);

  Routine SequenceBody() override;
  // As coroutine members these hold a plain this pointer, which does not keep the component alive.
  // Locals last only as long as their own routine's frame, so whatever a later stage needs must be
  // passed on or kept in a member.
  Routine C_LobbyMeeting();
  Routine C_ElevatorUp();
  Routine C_EnterRoom();
  Routine C_Merge();
  Routine C_ElevatorDown();

  Ref<Transform> _previousNpcParent;
  // Keeping the handle lets a different method stop the routine later, as NetworkMergeConnectivity
  // does with its own handle before it starts a new one.
  RoutineHandle _zozivoRoutine;
};

}  // namespace vp
