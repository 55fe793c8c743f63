#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/shell/scenes/resettable.h"

namespace vp {

class BlobEnemy;
class BoxCollider;
class LockerLarvaeSequence;
class LockerRoomController;
class LockerRoomDoor;
class VPConversationBeatData;
class VPDialogueData;
class VPHurryUpDialogueUnit;
class VPNpc;
namespace Curvanta {
class BezierSpline;
}

/// The five small rooms between the steam room and Derud's break room, passed in order: the first
/// locker room opens once the vacuum bag holds ten objects, the lounge and the next two rooms once
/// their sweat blob is destroyed. Each exit door locks behind the player.
class LockerRoomSequence final : public Component, public IResettable {
 public:
  enum class LockerRoom {
    LockerOne = 0,
    Lounge = 1,
    LockerTwo = 2,
    LockerThree = 3,
    PowderRoom = 4
  };

  /// Starts the chain in the room that is pending.
  void StartLoop();
  /// The player walked into `room`. Only the pending room acts; the powder room acts once, after
  /// the chain has ended.
  void EnterRoom(LockerRoom room);
  /// The blob shows up in the lounge.
  void SweatSpawn();
  void PlayerGotShocked();
  void PlayerOpenedLocker();
  void PlayerDefeatSlime();
  /// The pending room's task is done: its door opens and the next room is pending.
  void OpenRoom();
  void LockRoom(Ref<LockerRoomDoor> door, Ref<SceneObject> roomRoot);

  void DoReset() override;
  bool ResetIgnoresCheckpoints() const override { return false; }

  LockerRoom GetCurRoom() const { return curRoom; }
  bool IsInSequence() const { return inSequence; }
  bool IsFightingSlime() const { return fightingSlime; }
  bool HasReachedDerud() const { return reachedDerud; }

 private:
  VP_DESCRIBED(LockerRoomSequence);

  void WhenStarted() override;

  Routine C_RoomLoop();
  Routine C_Fight();
  Routine LoungeSequence();
  void UnlockAndOpen(size_t doorIndex);
  void Say(const Ref<VPNpc>& speaker, Ref<VPDialogueData> line);
  void SilenceDaverud();
  bool IsDaverudSpeaking() const;
  static void Bark(const BarkInstancePtr& bark);

  Ref<LockerRoomController> controller;
  Ref<BlobEnemy> blobScript;
  std::vector<Ref<Curvanta::BezierSpline>> sweatSplines;
  std::vector<Ref<LockerRoomDoor>> lockerDoors;
  Ref<LockerLarvaeSequence> larvaeSequence;
  Ref<BoxCollider> showerEntranceDoor;
  Ref<VPConversationBeatData> lockerConvoData;
  Ref<VPConversationBeatData> loungeConvoData;
  Ref<VPDialogueData> daverudSeeSweat;
  Ref<VPDialogueData> daverudFightComplain;
  Ref<VPDialogueData> daverudYesFriends;
  Ref<VPDialogueData> roomASMR1;
  Ref<VPDialogueData> roomASMR2;
  Ref<VPDialogueData> roomASMR3;
  BarkInstancePtr vacuumRefillBark;
  BarkInstancePtr openLockerBark;
  BarkInstancePtr defeatBlobBarks;
  BarkInstancePtr playerShockedBarks;
  Ref<VPHurryUpDialogueUnit> fightHurryUp;

  Ref<VPNpc> daverud;
  HurryUpInstancePtr fightReminder;
  BeatInstancePtr convo;
  LockerRoom curRoom = LockerRoom::LockerOne;
  bool inSequence = false;
  bool fightingSlime = false;
  bool sweatSpawned = false;
  bool reachedDerud = false;
  bool powderRoomEntered = false;
  RoutineHandle roomLoop;
};
VP_ENUM(LockerRoomSequence::LockerRoom, LockerOne, Lounge, LockerTwo, LockerThree, PowderRoom);

}  // namespace vp
