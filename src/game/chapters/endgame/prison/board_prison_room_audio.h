#pragma once

#include <map>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class DataBodyCollisionTrigger;
class VPNpc;

/// Muffles the lines of a room's characters while the player listens from outside the room, from
/// the vents, and plays them at full volume inside.
class BoardPrisonDialogueLoudnessController final : public Component {
 public:
  /// The room's volumes for the data body.
  std::vector<Ref<DataBodyCollisionTrigger>> playerCollisionTriggers;
  std::vector<Ref<VPNpc>> RoomNPCs;
  float _obscuredVolume = 0.75f;

  void SetRoomVolume(float volume);
  void SetToDefaultVolume() { SetRoomVolume(_obscuredVolume); }
  void PlayerEnterTrigger() { SetRoomVolume(1.0f); }
  void PlayerExitTrigger() { SetRoomVolume(_obscuredVolume); }
  void RoomNPCHasSpoken(DialogueInstancePtr instance);
  /// The room's characters are no longer followed.
  void UnsubscribeRoom();

  float GetCurrentRoomVolume() const { return currentRoomVol; }

 private:
  VP_DESCRIBED(BoardPrisonDialogueLoudnessController);

  void WhenStarted() override;
  static void SetLineVolume(const DialogueInstancePtr& line, float volume);

  std::map<Ref<VPNpc>, DialogueInstancePtr> npcEmitterDict;  // each room character's last line
  float currentRoomVol = 1.0f;
};

/// Fades a room's voices out as the player moves away along a path, then lets go of the room.
class BoardPrisonRoomTransitionController final : public Component {
 public:
  Ref<BoardPrisonDialogueLoudnessController> RoomLoudnessController;
  Event<> OnLeftCurrentRoom;
  Ref<DataBodyCollisionTrigger> StartTransitionTrigger;
  Ref<Transform> StartFadeTransform;
  Ref<Transform> EndFadeTransform;

  void StartFadingOut();

  bool HasFadedOut() const { return hasFadedOut; }

 private:
  VP_DESCRIBED(BoardPrisonRoomTransitionController);

  void WhenStarted() override;
  void EveryFrame() override;

  bool fadingOut = false;
  bool hasFadedOut = false;
  Vec3 fadeOutDirVec;
};

/// Marks where water drips in the prison; it does nothing itself.
class WaterDripTrigger final : public Component {
 private:
  VP_DESCRIBED(WaterDripTrigger);
};

}  // namespace vp
