#pragma once

#include <vector>

#include "engine/math/quat.h"
#include "engine/scene/component.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

class DaverudNpc;
class VPDialogueData;
class VPObject;

/// A snack from the grinder's dispenser. When Daverud sees one in front of him, he says a line,
/// takes it, stores it in his drawer and gives it back to the dispenser.
class BunnySnackObject final : public Component {
 public:
  Ref<VPObject> GetVPObjectComponent() const { return _vpObjectComponent; }
  /// Within Daverud's sight, without a ray. False while he is not about.
  bool BunnySnackInFrontOfDaverudNpc() const;
  /// To the dispenser.
  void ReturnSelf();

 private:
  VP_DESCRIBED(BunnySnackObject);

  void WhenStarted() override;
  void EveryFrame() override;
  /// Daverud may come and go, so he is looked up whenever he is needed.
  static Ref<DaverudNpc> FindDaverud();
  Routine C_TakenByDaverud(Ref<DaverudNpc> daverud);

  /// Successive snacks get successive lines, whichever snack it is.
  static inline int _daverudDialogueCaughtWithSnackIndex = 0;

  std::vector<Ref<VPDialogueData>> _daverudDialogueCaughtWithSnackList;
  RoutineHandle daverudTakingBunnySnackCoroutine;
  Ref<VPObject> _vpObjectComponent;
  Vec3 _startPosition;
  Quat _startRotation;
};

}  // namespace vp
