#pragma once

#include <unordered_set>

#include "engine/scene/transform.h"

namespace vp {

class BunnySnackObject;
class GooForZozivoObject;
class VPObject;

/// The grinder's dispenser: it lends out lumps of goo and bunny snacks from two fixed pools.
class GrinderDispensedObjectController final : public Component {
 public:
  /// Parks everything.
  void Initialize();
  // Both are ignored while something is on its way out.
  void DispenseGoo(float gooValue);
  void DispenseBunny();
  void ReturnGoo(GooForZozivoObject& goo);
  void ReturnBunny(BunnySnackObject& bunny);

 private:
  VP_DESCRIBED(GrinderDispensedObjectController);

  /// Sends out the first of the pool that is free; nothing, and the error, when none is.
  template <class T>
  Ref<T> Dispense(const std::vector<Ref<T>>& pool, std::string_view error);
  void Park(Component& item);
  Routine C_Dispense(Ref<VPObject> obj);

  std::vector<Ref<BunnySnackObject>> _bunnyObjects;
  std::vector<Ref<GooForZozivoObject>> _gooObjects;
  Ref<Transform> _dispensedObjectStartPoint;
  Ref<Transform> _dispensedObjectMoveTarget;

  std::unordered_set<Ref<Component>> rented;
  bool _isDispensingObject = false;
};

}  // namespace vp
