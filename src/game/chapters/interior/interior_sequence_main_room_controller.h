#pragma once

#include "engine/scene/component.h"

namespace vp {

class InteriorQuestManager;

/// The mech's main room, as the interior's story beats use it: where Rezovudov and Daverud stand
/// for the questboard, and whether the player is there.
class InteriorSequenceMainRoomController final : public Component {
 public:
  void InitializeFromInteriorQuestManager(Ref<InteriorQuestManager> manager) {
    _questManager = manager;
  }
  bool PlayerInMainRoom() const;

  Ref<Transform> NpcMoveTargetRezovudov() const { return _npcMoveTargetRezovudov; }
  Ref<Transform> NpcMoveTargetDaverud() const { return _npcMoveTargetDaverud; }
  Ref<Transform> NpcLookTargetQuestboard() const { return _npcLookTargetQuestboard; }

 private:
  VP_DESCRIBED(InteriorSequenceMainRoomController);

  Ref<InteriorQuestManager> _questManager;
  Ref<Transform> _npcMoveTargetRezovudov;
  Ref<Transform> _npcMoveTargetDaverud;
  Ref<Transform> _npcLookTargetQuestboard;
};

}  // namespace vp
