#pragma once

#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/event.h"

namespace vp {

class FireHazard;
class VPObject;

/// Starts the fires in the mech's interior and keeps count of them. Fires never spread.
class FireManager final : public Component {
 public:
  using MyDelegate = Event<>;

  /// What a random fire may choose from.
  std::vector<Ref<VPObject>> flammableObjectPool;

  MyDelegate OnStartFire;
  /// On each of the player's sprays that shrinks a fire.
  MyDelegate OnExtinguishing;
  /// When the last fire has gone out.
  MyDelegate OnExtinguish;

  /// The mech's; empty without a mech.
  static Ref<FireManager> GetInstance();

  /// Empty when the object burns already. With `autoExtinguish` the fire dies after ten seconds.
  Ref<FireHazard> StartFireAtObject(VPObject& object, bool autoExtinguish = false);
  /// Also puts the object back where it started. Empty when none is free, or when larvae are in the
  /// one that was drawn.
  Ref<VPObject> SetRandomObjectOnFire();
  void DebugStartFire();
  void ExtinguishAll();
  /// For a fire that goes out, or is destroyed with its object.
  void OnObjectExtinguished(Ref<VPObject> object);

  bool IsObjectOnFire(Ref<VPObject> object) const;
  bool IsObjectFlammable(Ref<VPObject> object) const;
  int GetNumObjectsBurning() const { return static_cast<int>(objectsOnFire.size()); }
  /// Deliberately without effect.
  void CanFireSpread(FireHazard& /*hazard*/) {}

 private:
  VP_DESCRIBED(FireManager);

  void WhenWoken() override;
  void EveryFrame() override;

  Ref<FireHazard> fireHazard;  // the template of each fire

  std::vector<std::pair<Ref<VPObject>, Ref<FireHazard>>> objectsOnFire;  // oldest first
  std::vector<Ref<VPObject>> workingFlammables;
};

/// Puts a burning object that enters its trigger back where it started.
class FireObjectResetter final : public Component {
 private:
  VP_DESCRIBED(FireObjectResetter);

  void WhenTriggerEntered(Collider& other) override;
};

}  // namespace vp
