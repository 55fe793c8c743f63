#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

class VPNpc;

/// The flying headset that the player can sit in.
// TODO(vehicles/headset): boarding and flight.
class PilotableHeadset final : public Component {
 public:
  enum class HeadsetPassengers { Zozivo, Zodida, Rezovudov, Zavod };

  /// What enemies and characters aim at while the player is inside.
  Ref<Transform> forwardTransform;
  Ref<VPNpc> zozivo;

  /// Shows that passenger. With `shouldRegister`, it takes its identity from whoever has it.
  void AddCoPilot(HeadsetPassengers passenger, bool shouldRegister);
  Ref<VPNpc> GetCopilot(HeadsetPassengers passenger) const { return coPilots.at(ToInt(passenger)); }

  bool IsPlayerInside() const { return playerInside; }
  bool IsHeadsetOn() const { return isHeadsetOn; }

 private:
  VP_DESCRIBED(PilotableHeadset);

  std::vector<Ref<VPNpc>> coPilots;  // by `HeadsetPassengers`
  bool playerInside = false;
  bool isHeadsetOn = false;
};
VP_ENUM(PilotableHeadset::HeadsetPassengers, Zozivo, Zodida, Rezovudov, Zavod);

}  // namespace vp
