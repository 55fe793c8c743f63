#pragma once

#include "engine/scene/asset.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class VPRoom;
class VPSpawnPoint;

/// The asset through which wired events reach the global services:
/// `{"target": "@VPGlobalEventRouter", "call": "Respawn"}`. Each call does nothing while its
/// service is absent.
class VPGlobalEventRouter final : public Asset {
 public:
  /// Loads it at first use.
  static Ref<VPGlobalEventRouter> Instance();

  /// A hard reset. Like `Respawn`, it is ignored during the reset wipe.
  void ResetScene();
  /// A hard or a soft reset, as the level says.
  void Respawn();
  void SetCheckpoint(Ref<VPSpawnPoint> newCheckpoint);
  void PlayDialogue(Ref<VPDialogueData> dialogueEvent);
  void SetOverrideOutsideRoom(Ref<VPRoom> room);
  void SetOverrideInsideRoom(Ref<VPRoom> room);
  void ClearOutsideRoomOverride() { SetOverrideOutsideRoom(nullptr); }
  void ClearInsideRoomOverride() { SetOverrideInsideRoom(nullptr); }
  void StopCombatMusic();

  void WhenLoaded() override;

 private:
  VP_DESCRIBED(VPGlobalEventRouter);

  static inline Ref<VPGlobalEventRouter> instance;
};

}  // namespace vp
