#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "game/shell/milestones/vp_milestone.h"
#include "game/shell/save/records/red_light_district_save_data.h"

namespace vp {

class AcolyteNPC;
class RLDAcolyte;
class RLDAcolyteSequence;
class RLDAcolyteSpot;
class RLDQuestlineController;
class VPScriptedSequence;

/// Chooses the district acolyte's next hint for Zodida's quest, and keeps count of those seen in
/// the district's questline record.
class RLDAcolyteManager final : public Component {
 public:
  /// Kept in the district's questline record under the name `AcolyteSaveData`.
  using SaveData = RLDAcolyteSaveData;

  void OnSceneLoaded(Ref<RLDQuestlineController> questlineController,
                     std::shared_ptr<SaveData> saveData);
  void OnSetMilestone(VPMilestone milestone);
  void OnEnterAcolyteSpot(RLDAcolyteSpot& spot);
  void OnExitAcolyteSpot(RLDAcolyteSpot& spot);

 private:
  VP_DESCRIBED(RLDAcolyteManager);

  void WhenDestroyed() override;
  /// The next unseen hint of the chain that fits the quest's progress, if any.
  Ref<RLDAcolyteSequence> TryGetSequence();
  void OnAnySequenceStarted(VPScriptedSequence& sequence);
  void WatchSequenceStarts(bool watch);
  void OnClimbingHintFinished();
  void OnLazyRiverHintFinished();
  void CountHint(int SaveData::* count);

  Ref<RLDAcolyte> _acolyte;
  Ref<AcolyteNPC> _acolyteNPC;
  std::vector<Ref<RLDAcolyteSpot>> _acolyteSpots;
  std::vector<Ref<RLDAcolyteSequence>> _climbingHintSequences;
  std::vector<Ref<RLDAcolyteSequence>> _lazyRiverHintSequences;
  Ref<RLDQuestlineController> _questlineController;
  std::shared_ptr<SaveData> _saveData;
  Ref<RLDAcolyteSpot> _activeSpot;
  bool _inCorrectMilestone = false;
  std::vector<Ref<RLDAcolyteSequence>> withCompletionHandler;
};

}  // namespace vp
