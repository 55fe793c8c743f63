#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "game/shell/milestones/vp_milestone.h"
#include "game/shell/save/records/red_light_district_save_data.h"

namespace vp {

class BaseRLDQuestline;
class FlamingoBoatTrigger;
class PawnShopController;
class RLDAcolyteManager;
class RLDMergeHotelDoor;
class RLDQuestRewardObj;
class RLDZodidaCompoundController;
class VarididBrain;
class VPSpawnPoint;

/// Owns the district's quest progress while the red light district is loaded: the saved record,
/// the milestone handed to the shop, the compound, the acolytes and every citizen's questline, four
/// progress flags with fixed effects, and the quest rewards matched to their saved entries.
class RLDQuestlineController final : public Component {
 public:
  std::shared_ptr<RLDQuestlineControllerSaveData> GetData() const { return _data; }
  const std::vector<Ref<RLDQuestRewardObj>>& GetRewardObjs() const { return _rewardObjs; }
  const std::vector<Ref<BaseRLDQuestline>>& GetQuestlines() const { return _questlines; }
  Ref<BaseRLDQuestline> GetActiveQuestline() const { return _activeQuestline; }

  /// The first of the three load calls.
  void SetMilestone(VPMilestone milestone);
  /// Binds the record (a fresh one when there is none) with what marks it dirty, loads every
  /// questline and reward, and restores what the saved flags show, without tasks or events.
  void OnSceneLoad(std::shared_ptr<RLDQuestlineControllerSaveData> saveData,
                   std::function<void()> onSaveDataUpdated);
  /// At 150 only: whether a questline was running when the game was saved, and where it resumes.
  bool ShouldLoadIntoQuest(Ref<VPSpawnPoint>& spawnPoint) const;
  /// What the questlines and rewards call after changing their records.
  void OnSaveDataUpdated();

  // Each write invokes the save callback; a write of true has the effects of the flag.
  bool GetHasMetWithZodida() const { return _data->HasMetWithZodida; }
  void SetHasMetWithZodida(bool value);
  bool GetHasStartedOarQuest() const { return _data->HasStartedOarQuest; }
  void SetHasStartedOarQuest(bool value);
  bool GetHasMetWithPawnshopOwner() const { return _data->HasMetWithPawnshopOwner; }
  void SetHasMetWithPawnshopOwner(bool value);
  bool GetPlayerHasOar() const { return _data->PlayerHasOar; }
  void SetPlayerHasOar(bool value);
  int GetNumMeetVarididSequences() const { return _data->NumMeetVarididSequences; }
  void SetNumMeetVarididSequences(int value);

  /// Once Zodida is met and until the oar quest starts, the To do names the Varidid, whose boat
  /// is the way down the river to the King of Phoenix.
  void ListTheVarididTask();

  Event<> OnMeetWithZodida;
  Event<> OnMeetWithPawnshopOwner;
  /// When the oar quest starts.
  Event<> OnHasStartedQuest;

 private:
  VP_DESCRIBED(RLDQuestlineController);

  void LoadRewardObjects();
  void RestoreSavedFlags();
  void SetVarididShown(bool shown);
  void SetMergeHotelDoorOpen(bool open);

  Ref<PawnShopController> _pawnShopController;
  Ref<RLDZodidaCompoundController> _zodidaCompoundController;
  Ref<RLDAcolyteManager> _rldAcolyteManager;
  Ref<RLDMergeHotelDoor> _mergeHotelDoor;
  Ref<VarididBrain> _varidid;
  Ref<FlamingoBoatTrigger> _flamingoBoatTrigger;
  std::vector<Ref<BaseRLDQuestline>> _questlines;
  std::vector<Ref<RLDQuestRewardObj>> _rewardObjs;

  Ref<BaseRLDQuestline> _activeQuestline;
  std::shared_ptr<RLDQuestlineControllerSaveData> _data =
      std::make_shared<RLDQuestlineControllerSaveData>();
  std::function<void()> _onSaveDataUpdated;
};

}  // namespace vp
