#pragma once

#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/npc/npc_identity.h"

namespace vp {

class VPNpc;

/// Barks for a wired event.
class VPBarkPlayer final : public Component {
 public:
  void PlayBark();

 private:
  VP_DESCRIBED(VPBarkPlayer);

  Ref<VPBarkContainer> bark;
  BarkInstancePtr barkInstance;
};

/// The same, but its progress is never restored from the save.
class PlayBark final : public Component {
 public:
  void Bark();

 private:
  VP_DESCRIBED(PlayBark);

  BarkInstancePtr barks;
};

/// Ticks a hurry-up while the player stands in an area and nothing else is going on. Wire a
/// trigger's events to its two operations.
class HurryTriggerVolume final : public Component {
 public:
  void PlayerEnter();
  void PlayerExit() { playerInside = false; }

 private:
  VP_DESCRIBED(HurryTriggerVolume);

  void WhenStarted() override;
  Routine C_TickWhileInside();

  NpcIdentity npcToPlayOff = NpcIdentity::Unassigned;
  Ref<VPHurryUpDialogueUnit> hurryData;

  Ref<VPNpc> npc;
  HurryUpInstancePtr hurryInstance;
  RoutineHandle ticking;
  bool playerInside = false;
};

}  // namespace vp
