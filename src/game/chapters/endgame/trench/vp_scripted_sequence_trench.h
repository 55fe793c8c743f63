#pragma once

#include <vector>

#include "game/dialogue/dialogue_fwd.h"
#include "game/shell/save/records/endgame_save_data.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class LoadMilestoneAction;
class PilotableHeadsetAutopilotContainer;
class PilotableHeadsetKillPlane;
class InfiniteGridHeadsetSyncer;
class TimelineController;
class TrenchAnimPositionResyncer;
class TrenchBushSegmentController;
class TrenchFlashFxManager;
class TrenchPoiManager;
class TrenchRezovudovSegmentController;
class TrenchSaveManager;
class TrenchZodidaSegmentController;
class VPAudioEvent;
class VPBarkContainer;
class VPConversationBeatData;
class VPCustomDialogueActionHandle;
class VPDialogueData;
class VPNpc;
class VPSpawnPoint;
class YoleObjBehavior;

/// The trench's story, flown in the pilotable headset with Zozivo beside the player: the sonar and
/// the throttle, Zodida's and Rezovudov's scans, Vuzi's tile, and the flight from the board mech
/// with Zavod, each stage saved so that a reload resumes at its start.
class VPScriptedSequenceTrench final : public VPSequenceBigCoroutine {
 public:
  using SequenceState = TrenchSceneSaveData::SequenceState;

  static const VPCustomDialogueActionHandle cda_Rotate;
  static const VPCustomDialogueActionHandle cda_SpawnBoardMech;
  static const VPCustomDialogueActionHandle cda_GoToHeadset;
  static const VPCustomDialogueActionHandle cda_GrabControls;
  static const VPCustomDialogueActionHandle cda_DisableControls;
  static const VPCustomDialogueActionHandle cda_SwapRoommates;
  static const VPCustomDialogueActionHandle cda_StopAutopilotTrench;
  static const VPCustomDialogueActionHandle cda_ForceRecenter;

  // Music.
  Ref<VPAudioEvent> genericMusic;
  Ref<VPAudioEvent> zavodMusic;
  // Conversations.
  Ref<VPConversationBeatData> introConversation;
  Ref<VPConversationBeatData> postSonarConversation;
  Ref<VPConversationBeatData> enteredZodidaTileConversation;
  Ref<VPConversationBeatData> gotPingConversation;
  Ref<VPConversationBeatData> approachedMadamConversation;
  Ref<VPConversationBeatData> postScanZodidaConversation;
  Ref<VPConversationBeatData> enteredRezovudovTileConversation;
  Ref<VPConversationBeatData> nearRezovudovTileConversation;
  Ref<VPConversationBeatData> postScannedRezovudovConversation;
  Ref<VPConversationBeatData> enteredBushTileConversation;
  Ref<VPConversationBeatData> nearBushConversation;
  // Barks.
  Ref<VPBarkContainer> turnOnSonarBarks;
  Ref<VPBarkContainer> sonarPingBarks;
  Ref<VPBarkContainer> chitChat;
  Ref<VPBarkContainer> startRezovudovScanBark;
  // The scan tutorial.
  Ref<VPDialogueData> scanTutorialIntro;
  Ref<VPDialogueData> distanceInstructions;
  Ref<VPDialogueData> angleInstructions;
  Ref<VPDialogueData> speedInstructions;
  Ref<VPDialogueData> scanStarted;
  Ref<VPDialogueData> scanAborted;
  // The trench's parts.
  Ref<TrenchPoiManager> poiManager;
  Ref<TrenchZodidaSegmentController> zodidaTileController;
  Ref<TrenchRezovudovSegmentController> rezovudovSegmentController;
  Ref<TrenchBushSegmentController> bushSegmentController;
  Ref<PilotableHeadsetKillPlane> killPlane;
  Ref<TrenchSaveManager> saveManager;
  // Characters.
  Ref<VPNpc> worldRezovudov;
  /// 1 is Zodida's figure, 2 Rezovudov's, 3 what the player looks at in Vuzi's tile.
  std::vector<Ref<VPNpc>> worldRoomates;
  // Spawns.
  Ref<VPSpawnPoint> startSpawn;
  /// By stage.
  std::vector<Ref<VPSpawnPoint>> saveSpawns;
  // Effects.
  Ref<TrenchFlashFxManager> fxManager;
  Ref<InfiniteGridHeadsetSyncer> headsetSyncer;
  Ref<TrenchAnimPositionResyncer> animResyncer;
  // The escape.
  Ref<PilotableHeadsetAutopilotContainer> zavodOutsideAutopilot;
  Ref<Transform> zavodRotateRoot;
  Ref<VPNpc> outsideZavodNpc;
  Ref<VPNpc> headsetZavod;
  Ref<TimelineController> zavodKillBushTimeline;
  Ref<TimelineController> boardMechTimeline;
  Ref<SceneObject> boardMechHead;
  Ref<YoleObjBehavior> fakeYole;
  Ref<Transform> martysGrabHand;
  Ref<Transform> fakeHeadsetPlayerRoot;
  Ref<SceneObject> fakeHeadsetVisuals;
  Ref<SceneObject> roommatesRoot;
  std::vector<Ref<SceneObject>> objectsToTurnOnForTimeline;
  std::vector<Ref<VPNpc>> npcsToRegesterForTimeline;
  Ref<LoadMilestoneAction> nextSceneLoad;
  // Kept for the scene; the story never plays them.
  Ref<PilotableHeadsetAutopilotContainer> zavodGrabAutopilot;
  Ref<PilotableHeadsetAutopilotContainer> runFromMechAutopilot;
  Ref<VPConversationBeatData> preTimelineConvesration;
  Ref<VPBarkContainer> bottomLineBarks;
  Ref<VPConversationBeatData> bottomLineCaughtConversation;

  /// The trench's story conversation, while one plays.
  BeatInstancePtr currentStoryConversationBeatInstance;

  /// Before the start, on a reload at a later stage.
  void LoadSequence(int state);
  void SetZodidaTile(bool value) { inZodidasTile = value; }
  void SetNearZodida(bool value) { nearZodida = value; }
  void SetRezovudovTile(bool value) { inRezovudovsTile = value; }
  void SetNearRezovudov(bool value) { nearRezovudov = value; }
  void SetBushTile(bool value) { inBushsTile = value; }
  void SetNearBush(bool value) { nearBush = value; }
  /// Puts the next chit-chat further off, as after a point of interest has been visited.
  void ResetChitChatTimer() { chitChatTimer = kChitChatTimerAfterReset; }
  void TryPlayPingBark();

  // The escape's operations.
  void RotateZavod();
  void SpawnBoardMech();
  void AddZavodToHeadset();
  void ZavodGrabControls();
  void AddGrabHandleAndGrabYole();
  void DisableHeadsetControlAndStartPullingIn();
  void MovePlayerToFakeHeadset();
  void SwapRoommates();
  void CleanUpGrabHandle();
  void StopAutopilot();
  /// On the way out of the trench: the player leaves the stand-in headset for where it sat before,
  /// and the headset is reset.
  void ResetToMech();
  RoutineHandle StartTimeline();
  void InitAnimResyncer();
  void AnimRecenter();

  void CleanUpSequence() override;

  SequenceState GetSequenceState() const { return trenchSequenceState; }
  float GetChitChatTimer() const { return chitChatTimer; }

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(VPScriptedSequenceTrench);

  static constexpr float kChitChatTimerAfterReset = -15.0f;  // seconds

  void SaveStage(SequenceState state);
  void PlayAsCurrent(const Ref<VPConversationBeatData>& conversation);
  bool IsCurrentStoryActive() const;
  void StopActivePoiConversation() const;
  void PlayTutorialLine(const Ref<VPDialogueData>& line);
  void ChitChatTick(float& timer, float threshold);
  /// Waits out the story conversation, stopping it as soon as the flag is set.
  Routine C_WhileCurrentActiveUnless(bool VPScriptedSequenceTrench::* stopWhen);
  Routine C_ScanCoaching();
  Routine C_RotateZavod();
  Routine C_Escape();
  void SubscribeActions();
  void ReturnPlayerFromFakeHeadset();

  SequenceState trenchSequenceState = SequenceState::NotStarted;
  BarkInstancePtr sonarPingBarkInstance;
  BarkInstancePtr chitChatBarkInstance;
  bool inZodidasTile = false;
  bool nearZodida = false;
  bool inRezovudovsTile = false;
  bool nearRezovudov = false;
  bool inBushsTile = false;
  bool nearBush = false;
  float chitChatTimer = 0.0f;
  DialogueInstancePtr tutorialLine;
  /// Where the player's rig hung before it was moved into the stand-in headset.
  Ref<Transform> playerHomeParent;
};

}  // namespace vp
