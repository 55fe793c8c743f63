/*
 * Defines the nested parts of the destroyed plaza's record: arena admittance, the security desk
 * and the questlines. They have no key and no way to mark themselves, so a change reaches the file
 * through the record that holds them. Each questline takes its status from a common base and adds
 * its own steps, and the controller's part gathers the questlines with the counters and rewards.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/base/enum.h"
#include "engine/scene/object.h"

// The parts of the destroyed plaza's record that the red light district keeps.

namespace vp {

struct RLDArenaAdmittanceSaveData {
  enum class SaveableProgressState {
    NotStarted,
    DeviceBuilt,
    ArenaAdmittedHaventWon,
    AdmittedToTucson
  };

  SaveableProgressState savedProgress = SaveableProgressState::NotStarted;
  bool hasHeardZodidaSpeech = false;

  VP_DESCRIBED(RLDArenaAdmittanceSaveData);
};
VP_ENUM(RLDArenaAdmittanceSaveData::SaveableProgressState, NotStarted, DeviceBuilt,
        ArenaAdmittedHaventWon, AdmittedToTucson);

struct SecurityDeskSaveData {
  bool HasHeardVaviraFirstVisit = false;

  VP_DESCRIBED(SecurityDeskSaveData);
};

/// A finished questline's `ActiveStep` may lie past its last step.
struct RLDQuestlineSaveData {
  // Two values stand for a started quest, so a test for one under way has to accept both
  // `Started_Active` and `Started_InActive`.
  enum class QuestStatus { NotStarted, Started_Active, Started_InActive, Completed };

  QuestStatus Status = QuestStatus::NotStarted;

  VP_DESCRIBED(RLDQuestlineSaveData);
};
VP_ENUM(RLDQuestlineSaveData::QuestStatus, NotStarted, Started_Active, Started_InActive, Completed);

// The status and the step are separate fields, and nothing here moves one with the other: whoever
// changes the step must also see to the status.
struct ZorQuestlineSaveData : RLDQuestlineSaveData {
  enum class Steps { Intro, Gazebo, Ending };

  Steps ActiveStep = Steps::Intro;

  VP_DESCRIBED(ZorQuestlineSaveData);
};
VP_ENUM(ZorQuestlineSaveData::Steps, Intro, Gazebo, Ending);

struct MuseumDirectorQuestlineSaveData : RLDQuestlineSaveData {
  // `Intro` is the second step here, with value 1, but the first in the other two questlines, with
  // value 0. Step numbers therefore cannot be compared between questlines.
  enum class Steps { RoommateDeliberation, Intro, Battles, Ending, PostEnding };

  Steps ActiveStep = Steps::RoommateDeliberation;

  VP_DESCRIBED(MuseumDirectorQuestlineSaveData);
};
VP_ENUM(MuseumDirectorQuestlineSaveData::Steps, RoommateDeliberation, Intro, Battles, Ending,
        PostEnding);

struct VizarupizziniQuestlineSaveData : RLDQuestlineSaveData {
  enum class Steps { Intro, Dozezuvid, Ending };

  Steps ActiveStep = Steps::Intro;

  VP_DESCRIBED(VizarupizziniQuestlineSaveData);
};
VP_ENUM(VizarupizziniQuestlineSaveData::Steps, Intro, Dozezuvid, Ending);

struct RLDAcolyteSaveData {
  int ZodidaHintsSeen = 0;
  int VarididHintsSeen = 0;

  VP_DESCRIBED(RLDAcolyteSaveData);
};

// The two flags are set independently, so a reward that was turned in may still count as acquired.
struct RLDQuestRewardSaveData {
  std::string RewardKey;
  bool IsAquiredByPlayer = false;
  bool IsTurnedIntoPawnShop = false;

  VP_DESCRIBED(RLDQuestRewardSaveData);
};

// The single sub-records are created with the controller's part, so a new one has no null among
// them and each questline begins as not started at its first step.
struct RLDQuestlineControllerSaveData {
  std::shared_ptr<ZorQuestlineSaveData> RLDQBOA = std::make_shared<ZorQuestlineSaveData>();
  std::shared_ptr<MuseumDirectorQuestlineSaveData> RLQM =
      std::make_shared<MuseumDirectorQuestlineSaveData>();
  bool HasMetWithZodida = false;
  bool HasStartedOarQuest = false;
  bool HasMetWithPawnshopOwner = false;
  bool PlayerHasOar = false;
  int NumMeetVarididSequences = 0;
  int NumBrotherFightSequences = 0;
  int NumBouncerSequences = 0;
  std::shared_ptr<RLDAcolyteSaveData> AcolyteSaveData = std::make_shared<RLDAcolyteSaveData>();
  // Empty in a new record, so a search by `RewardKey` has to cope with finding nothing.
  std::vector<std::shared_ptr<RLDQuestRewardSaveData>> RewardObjectSaves;
  std::shared_ptr<VizarupizziniQuestlineSaveData> RLDQSP =
      std::make_shared<VizarupizziniQuestlineSaveData>();

  VP_DESCRIBED(RLDQuestlineControllerSaveData);
};

}  // namespace vp
