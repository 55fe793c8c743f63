#pragma once

#include <vector>

#include "engine/base/enum.h"
#include "game/chapters/plaza/razoze_sequence.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class CroquetMalletBehaviour;
class CroquetManager;
class CroquetNPC;
class DataBodyCollisionTrigger;
class MeshRenderer;
class VPCustomDialogueActionHandle;

/// Razoze's game of croquet with Vazer and Vurara, from the introduction to the goodbye. It can be
/// left and played again until the game starts; leaving during the game ends it.
class CroquetSequence final : public RazozeSequence {
 public:
  enum class CroquetStage { intro = 0, pickMallet = 1, playGame = 2, goodbye = 3 };

  static const VPCustomDialogueActionHandle croquet_StartGame;
  static const VPCustomDialogueActionHandle croquet_SetUp;
  static const VPCustomDialogueActionHandle croquet_TakeBreak;
  static const VPCustomDialogueActionHandle croquet_sendPopup;

  CroquetStage stage = CroquetStage::intro;
  Ref<CroquetManager> croquet;
  Ref<CroquetNPC> Vazer;
  Ref<CroquetNPC> Vurara;
  Ref<VPConversationBeatData> gameIntro;
  Ref<VPConversationBeatData> estLestHi;
  Ref<VPConversationBeatData> gameConversation;
  Ref<VPConversationBeatData> gameConversation2;
  Ref<VPConversationBeatData> gameConversation3;
  Ref<VPConversationBeatData> exitConversation;
  BeatInstancePtr conversationInstance;
  Ref<VPDialogueData> cke_playerShoots;
  Ref<VPDialogueData> takeBreak;
  Ref<Transform> startTargetBall;
  Ref<Transform> startTargetVurara;
  Ref<Transform> startTargetVazer;
  Ref<Transform> startTargetRazoze;
  Ref<CroquetMalletBehaviour> playerMallet;
  Ref<VPBarkContainer> reminderRazozeGetMalletBark;
  Ref<VPBarkContainer> reminderGetMalletBark;
  Ref<VPBarkContainer> playerLeavingBeforeStarts;
  BarkInstancePtr reminderRazozeGetMalletInstance;
  BarkInstancePtr reminderGetMalletInstance;
  BarkInstancePtr playerLeavingBeforeStartsInstance;
  /// Each line is said once.
  std::vector<Ref<VPDialogueData>> remindersToShootVurara;
  std::vector<Ref<VPDialogueData>> remindersToShootVazer;
  std::vector<Ref<VPDialogueData>> playerLeavesGameVazer;
  std::vector<Ref<VPDialogueData>> playerLeavesGameVurara;
  std::vector<Ref<VPDialogueData>> playerEntersGameVazer;
  std::vector<Ref<VPDialogueData>> playerEntersGameVurara;
  std::vector<Ref<DataBodyCollisionTrigger>> introSequenceBounds;
  std::vector<Ref<DataBodyCollisionTrigger>> introSequenceEndBounds;
  std::vector<Ref<DataBodyCollisionTrigger>> croquetStartBounds;
  std::vector<Ref<DataBodyCollisionTrigger>> croquetEndBounds;
  Ref<Transform> barrierRoot;
  Ref<MeshRenderer> barrierMesh;
  // Kept across restarts of the body.
  bool courseSetUp = false;
  bool gameStarted = false;
  bool hasShot = false;
  bool playedRazozeIntro = false;
  bool barrierUp = false;
  /// Set on the scene object only: a restart in the introduction goes straight to the greeting.
  bool isCourseSetUp = false;

  void SetUpCourse();
  void StartGame();
  void SendContactInfo();
  void PauseConversation();
  void ResumeSequenceWithConversation();
  Routine ResumeAfterDialogue(Ref<VPDialogueData> line);
  /// Vazer says the first of hers, or, with hers used up, Vurara the first of his.
  DialogueInstancePtr PlayVoiceLine(std::vector<Ref<VPDialogueData>>& first,
                                    std::vector<Ref<VPDialogueData>>& second);
  static Ref<VPDialogueData> GetDialogueData(std::vector<Ref<VPDialogueData>>& list);

  void HandlePlayerLeaving();
  void HandlePlayerEntering();
  Routine EnableBarrier(bool enable);
  Routine StartGameRoutine();
  Routine EndGame();

  void SetPaused(bool isPaused) override;
  void CleanUpSequence() override;

 protected:
  void OnSequenceStarted() override;
  Routine Sequence() override;

 private:
  VP_DESCRIBED(CroquetSequence);

  void EveryFrame() override;

  Routine StopRazozeLine();
  Routine MalletWait();
  Routine FirstShotWait();
  Routine WaitForGameAndFirstTurn();
  void ListenToBounds();
  void StopListeningToBounds();

  Ref<class Material> barrierMatInst;
  /// Heard for the whole plaza, past the clean-up.
  DgActionSubscriptionGroup popupSubscriptions;
};
VP_ENUM(CroquetSequence::CroquetStage, intro, pickMallet, playGame, goodbye);

}  // namespace vp
