#pragma once

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

class IceCream;
class IceCreamCone;
class PuppetProjectile;
class VPObject;

/// An acolyte's mouth: a trigger volume that reports what is put into it. It lets at most one
/// scoop through every `k_eatingCooldown`; the others only melt.
class IceCreamTriggerAcolyte : public Component {
 public:
  /// With the number of scoops eaten.
  using IceCreamInTrigger = Event<int>;
  using PuppetBlob = Event<PuppetProjectile&>;
  using VPObjInMouth = Event<VPObject&>;

  /// With the number of scoops counted, which is always 1.
  IceCreamInTrigger scoopInTrigger;
  /// Never raised here; listeners may subscribe all the same.
  IceCreamInTrigger coneInTrigger;
  IceCreamInTrigger bothInTrigger;
  PuppetBlob puppetGooInMouth;
  VPObjInMouth vpOInMouth;

  int iceCreamCount = 0;

 protected:
  static constexpr float k_eatingCooldown = 2.0f;  // seconds

  void WhenTriggerEntered(Collider& other) override;
  virtual void OnlyIceCream(IceCream& scoop);
  virtual void OnlyCone(IceCreamCone& cone);
  Routine ResetIceCreamEating();

 private:
  VP_DESCRIBED(IceCreamTriggerAcolyte);

  RoutineHandle resetRoutine;
};

}  // namespace vp
