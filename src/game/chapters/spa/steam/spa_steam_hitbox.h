#pragma once

#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class Collider;

/// The trigger volume of one steam source. It tells the steam service when the mech walks into the
/// steam and out of it, and raises the service's first-hit event once in its life.
class SpaSteamHitbox final : public VPObjectBehavior {
 public:
  /// The source shuts off: a mech inside is out of the steam.
  void Deactivate();

  void OnVacuumSuck(ShopVacTool& tool, float distToTool) override {
    VPObjectBehavior::OnVacuumSuck(tool, distToTool);
  }

  bool HasPlayerHitMe() const { return hasPlayerHitMe; }
  bool IsPlayerInside() const { return playerInside; }
  Ref<Collider> GetCollider() const { return col; }

 private:
  VP_DESCRIBED(SpaSteamHitbox);

  void WhenStarted() override;
  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;

  static bool IsMech(const Collider& other);

  Ref<Collider> col;
  bool hasPlayerHitMe = false;
  bool playerInside = false;
};

}  // namespace vp
