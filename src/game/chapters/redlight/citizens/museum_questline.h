#pragma once

#include <memory>
#include <vector>

#include "engine/math/vector.h"
#include "game/chapters/redlight/quests/base_rld_quest_sequence.h"
#include "game/chapters/redlight/quests/base_rld_questline.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class MechCollisionTrigger;
class MuseumArtStatusTracker;
class MuseumDirectorNpc;
class RLDTubeEntrance;
class SlidingDoor;
class VPBarkContainer;
class VPConversationBeatData;
namespace SimpleNavMap {
class NavNode;
}  // namespace SimpleNavMap

/// The museum director's questline: the roommates weigh up helping him, he explains, the museum
/// is defended, and he judges what art survived and pays with a can of coins.
class MuseumDirector_RLDQuestline final : public BaseRLDQuestline {
 public:
  using Steps = MuseumDirectorQuestlineSaveData::Steps;
  using SaveData = MuseumDirectorQuestlineSaveData;

  std::shared_ptr<QuestlineSaveData> QuestlineData() const override { return _data; }
  Ref<VPSpawnPoint> GetLoadSpawnPoint() override;
  void LoadQuestline(std::shared_ptr<RLDQuestlineControllerSaveData> controllerSaveData) override;
  void OnStatusChanged(QuestStatus status) override;
  void OnRewardTurnedIn() override;

  void SetSequenceActive(Steps step, bool isBeingLoaded);
  void SetStepCompleted(Steps step);
  void SetTubeEntranceLocks(bool isLocked);

  Ref<SlidingDoor> MuseumDoor() const { return _museumDoor; }
  Ref<MuseumDirectorNpc> MuseumDirector() const { return _museumDirector; }
  Ref<MuseumArtStatusTracker> ArtStatus() const { return _artStatus; }
  std::shared_ptr<SaveData> GetSaveData() const { return _data; }

 private:
  VP_DESCRIBED(MuseumDirector_RLDQuestline);

  void OnMetZodida();
  Routine C_RestoreTasks(Steps step);
  Ref<BaseRLDQuestSequenceBase> SequenceAt(Steps step) const;

  Ref<SlidingDoor> _museumDoor;
  Ref<SceneObject> _closedSign;
  Ref<MuseumDirectorNpc> _museumDirector;
  Ref<MuseumArtStatusTracker> _artStatus;
  Ref<RLDTubeEntrance> _behindDirectorTubeEntrance;
  Ref<RLDTubeEntrance> _plazaTopTubeEntrance;
  Ref<SceneObject> _plazaTopTubeSignRoot;
  std::vector<Ref<BaseRLDQuestSequenceBase>> _sequences;
  std::shared_ptr<RLDQuestlineControllerSaveData> _questlineSaveData;
  std::shared_ptr<SaveData> _data = std::make_shared<SaveData>();
};

/// The roommates talk over whether to help, while the director mutters to himself.
class MuseumDirectorSequence_RoommateDeliberation final
    : public BaseRLDQuestSequence<MuseumDirector_RLDQuestline> {
 public:
  void OnSetActive() override;
  void OnAbort() override;

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(MuseumDirectorSequence_RoommateDeliberation);

  Routine C_Mumble();
  void StopTalk();

  Ref<Transform> _directorLoadSpot;
  Ref<VPConversationBeatData> _directorTalkingToSelf;
  Ref<VPConversationBeatData> _roommatesConsideringApproach;
  Ref<MechCollisionTrigger> _roommateDeliberationTrigger;
  Ref<MechCollisionTrigger> _engageWithDirectorTrigger;
  RoutineHandle mumbling;
  BeatInstancePtr mumble;
  BeatInstancePtr roommatesTalk;
};

/// The director explains, and the museum becomes the goal.
class MuseumDirectorSequence_Intro final
    : public BaseRLDQuestSequence<MuseumDirector_RLDQuestline> {
 public:
  void OnSetActive() override {}
  void OnAbort() override;
  void OnSceneResetStart() override;

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(MuseumDirectorSequence_Intro);

  Ref<VPConversationBeatData> _museumDirectorIntro;
  Ref<Transform> _startingSequenceSpot;
  Ref<SimpleNavMap::NavNode> _postConversationNode;
  Ref<SceneObject> _bigSign;
  BeatInstancePtr talk;
};

/// The director judges the surviving art and pays.
class MuseumDirectorSequence_Ending final
    : public BaseRLDQuestSequence<MuseumDirector_RLDQuestline> {
 public:
  void OnSetActive() override {}

  /// Above these shares of unbroken art the better talks play.
  static constexpr float k_bestEnding = 75.0f;
  static constexpr float k_middleEnding = 40.0f;

 protected:
  void WhenWoken() override;
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(MuseumDirectorSequence_Ending);

  Ref<VPConversationBeatData> _startConvo;
  Ref<VPConversationBeatData> _bestEndingConvo;
  Ref<VPConversationBeatData> _middleEndingConvo;
  Ref<VPConversationBeatData> _worstEndingConvo;
  Ref<VPConversationBeatData> _rewardConvo;
  Ref<Transform> _directorDescendPosition;
  Ref<Transform> _directorAttentionPosition1;
  Ref<Transform> _directorAttentionPosition2;
  Ref<SceneObject> _bigSign;
  Ref<SceneObject> _turnInRewardReminderSequenceObj;
};

/// After the ending the director stays near with return barks.
class MuseumDirectorSequence_PostEnding final
    : public BaseRLDQuestSequence<MuseumDirector_RLDQuestline> {
 public:
  void OnSetActive() override {}
  void OnLoadedInitialized() override;

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(MuseumDirectorSequence_PostEnding);

  Ref<Transform> _loadDirectorSpot;
  Ref<VPBarkContainer> _returnBarks;
  Vec2 _barkRange{10.0f, 20.0f};  // seconds between return barks
};

/// The ending's choice of talk by the share of art left unbroken; nothing counted is the worst.
Ref<VPConversationBeatData> ChooseEndingTalk(float remainingPercent,
                                             Ref<VPConversationBeatData> best,
                                             Ref<VPConversationBeatData> middle,
                                             Ref<VPConversationBeatData> worst);

}  // namespace vp
