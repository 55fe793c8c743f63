#pragma once

#include "engine/math/quat.h"
#include "engine/scene/component.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

class DaverudNpc;
class VPAudioEvent;
class VPObject;

/// The drawer in Daverud's body. He presents objects out of it, growing in his hand, and stores
/// objects in it, shrinking away as his hand carries them in. Each operation starts its routine
/// with the storage as owner.
class DaverudStorage final : public Component {
 public:
  enum class PutAwayMethod { DestroyOnStore, DeactivateOnStore };

  /// Stops an opening or closing under way first.
  RoutineHandle SetOpen(bool shouldBeOpen);
  RoutineHandle StoreObject(Ref<VPObject> obj, PutAwayMethod putAwayMethod);
  /// The object ends at unit scale, whatever its scale was.
  RoutineHandle PresentObject(Ref<VPObject> obj, bool shouldDropAtEnd, bool shouldCloseAtEnd);
  /// The copy goes under the mech's interior, at the drawer.
  RoutineHandle SpawnAndPresentObject(Ref<SceneObject> objectTemplate, bool shouldDropAtEnd,
                                      bool shouldCloseAtEnd, Ref<VPObject>& spawnedObj);

  /// 0 closed to 1 open. Setting it moves nothing until the next open or close step.
  float drawerOpennessPercent = 0.0f;

 private:
  VP_DESCRIBED(DaverudStorage);

  static constexpr float k_presentDuration = 0.4f;  // seconds to grow to unit scale
  static constexpr float k_minShrinkDuration = 0.2f;

  void WhenStarted() override;
  void ApplyOpenness();
  Routine C_MoveDrawer(bool shouldBeOpen);
  Routine C_Present(Ref<VPObject> obj, bool shouldDropAtEnd, bool shouldCloseAtEnd);
  Routine C_Store(Ref<VPObject> obj, PutAwayMethod putAwayMethod);

  Ref<Transform> drawerMotionRoot;
  Ref<Transform> drawerObjectStoreTarget;
  float fullyOpenZOffset = 0.3333f;        // metres
  float openDuration = 0.4f;               // seconds
  float objectMoveIntoDrawerSpeed = 3.0f;  // metres a second
  float presentObjectBaseHeight = 0.1f;
  float presentObjectBaseForward = 0.1f;  // metres
  Ref<VPAudioEvent> drawerOpenSFX;
  Ref<VPAudioEvent> drawerCloseSFX;

  Vec3 baseLocalPosition;
  Ref<DaverudNpc> daverudNpc;
  RoutineHandle drawerCoroutine;
};
VP_ENUM(DaverudStorage::PutAwayMethod, DestroyOnStore, DeactivateOnStore);

}  // namespace vp
