#pragma once

#include "engine/scene/component.h"

namespace vp {

class LockerRoomSequence;

/// Switches the locker rooms' and steam rooms' scenery off behind the player, and passes locker
/// openings on to the locker rooms' sequence.
class LockerRoomController final : public Component {
 public:
  static inline Ref<LockerRoomController> i;

  /// Called twice for each opening; passes on every other call, the first included.
  void LockerOpened();
  void UnloadLockerRooms();
  void UnloadSteamRooms();

 private:
  VP_DESCRIBED(LockerRoomController);

  void WhenWoken() override { i = this; }
  void WhenDestroyed() override;

  Ref<SceneObject> SteamRoomRoot;
  Ref<SceneObject> LockerRoomRoot;
  Ref<SceneObject> LoungeRoomRoot;
  Ref<SceneObject> LockerRoomRoot2;
  Ref<SceneObject> LockerRoomRoot3;
  Ref<LockerRoomSequence> lockerSequence;
  bool lockerOpened = false;
};

}  // namespace vp
