#pragma once

#include "engine/scene/transform.h"
#include "game/characters/district/teleport_guard.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/dg_action_subscription_group.h"

namespace vp {

class Light;
class VPAudioEvent;

/// The lone acolyte who gives hints in the district. It waits out of sight, spins in where it is
/// wanted, faces the player, and spins away again.
class RLDAcolyte final : public Component {
 public:
  void TeleportTo(Vec3 target);
  /// Down 3000 m, staying active.
  void Vanish();
  bool IsTeleporting() const { return _isTeleporting; }

 private:
  VP_DESCRIBED(RLDAcolyte);

  static constexpr float k_hiddenDepth = 1000.0f;  // metres below its place before it is needed
  static constexpr float k_vanishDepth = 3000.0f;

  void WhenStarted() override;
  void EveryFrame() override;
  void WhenDestroyed() override;
  void StartTeleport(Vec3 target);
  Routine C_Teleport(Vec3 target);
  void OnDisappear(Vec3 position);
  void OnAppear(Vec3 position);

  Ref<Transform> _root;
  Ref<Transform> _meshPivot;
  Ref<VPAudioEvent> _appearSound;
  Ref<VPAudioEvent> _disappearSound;
  Ref<Light> _pointLight;
  DgActionSubscriptionGroup globalDgSubscriptions;
  bool _isTeleporting = false;
  TeleportGuard teleport;
};

}  // namespace vp
