#pragma once

#include "engine/scene/component.h"

namespace vp {

class GreenhousePotObjBehavior;
class LarvaeStoragePot;

/// The guardian crab's nose: a trigger volume that tells when a pot worth the crab's attention
/// comes in (a larva pot holding a larva) and when that pot leaves again. The crab, the crab door
/// and the crab section all listen to it.
class TopiaryCrabCollisionTrigger final : public Component {
 public:
  Event<> OnPotEnter;
  Event<> OnPotExit;

  bool IsValidPotInside() const { return validPotInside; }
  /// The last larva pot that came in carrying a larva. Its leaving does not clear it.
  Ref<LarvaeStoragePot> GetLarvaePot() const { return larvaePot; }

  /// The scene's greenhouse pot: one that comes in seeded or later counts as a valid pot too.
  Ref<GreenhousePotObjBehavior> GetGreenhousePot() const { return greenhousePot; }

 private:
  VP_DESCRIBED(TopiaryCrabCollisionTrigger);

  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;

  bool validPotInside = false;
  Ref<LarvaeStoragePot> larvaePot;
  Ref<GreenhousePotObjBehavior> greenhousePot;
};

}  // namespace vp
