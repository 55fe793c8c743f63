#pragma once

#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/core/math/vp_transform.h"
#include "game/shell/scenes/resettable.h"

namespace vp {

class Collider;
class MaterialGroup;
class Renderer;
class RigidBody;
class VPAudioEvent;
class VPDissolveController;

/// A rubble barrier of the juggernaut chase. Plug-gun punches break it, and so does the mech
/// boosting into it; walking into it without boosting tells whoever listens. A scene reset puts
/// it back, unless it is one that stays broken.
class JuggernautBarrier final : public Component, public IResettable {
 public:
  /// Name of the flicker group that every barrier shares.
  static constexpr std::string_view kDamageGroupName = "JuggernautBarrierDamage";
  static constexpr float kFlickerTime = 0.25f;  // seconds of a punch's flicker
  static constexpr int kFlickerCount = 4;
  static constexpr float kBreakForce = 25;       // along the barrier's right axis, per piece
  static constexpr float kParticleShift = 1.5f;  // metres along its right axis
  static constexpr float kBoostHaptic = 30;
  static constexpr float kVisualResetDelay = 1.3f;  // seconds before the broken look goes

  Event<> OnBarrierBreak;
  /// The mech walked into it without boosting.
  Event<> PlayerWalksIntoBarrier;

  void EnableBarrierBreak() { _canBreak = true; }
  /// Nothing when it is broken already.
  void BreakBarrier(bool shouldReset);
  bool IsBroken() const { return _isBroken; }
  bool CanBreak() const { return _canBreak; }
  int GetNumPunchesTaken() const { return numPunchesTaken; }
  /// A punch of a plug gun.
  void TakePunch();

  // IResettable
  bool ResetIgnoresCheckpoints() const override { return false; }
  void DoReset() override;

 private:
  VP_DESCRIBED(JuggernautBarrier);

  void WhenStarted() override;
  void WhenCollisionEntered(const Collision& collision) override;
  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerStayed(Collider& other) override;

  void RegisterWithScene();
  void ShiftParticles();
  Routine C_VisualReset();

  bool shouldReset = true;
  Ref<VPDissolveController> FX_DissolveController;
  Ref<VPAudioEvent> SFX_BarrierBreakEvent;
  Ref<SceneObject> ParticleRoot;
  bool _canBreak = true;
  std::vector<Ref<RigidBody>> _BarrierRBs;
  std::vector<Ref<Renderer>> _HitRenderers;
  std::vector<Ref<Collider>> _ColliderToDisable;
  Ref<SceneObject> FullMeshRoot;
  Ref<SceneObject> ChunkedMeshRoot;
  Color DamageColor = Color::White();
  int numPunchesToBreak = 2;

  int numPunchesTaken = 0;
  std::vector<VPTransform> OriginalRBPositions;
  bool _isBroken = false;
  bool originallyCanBreak = true;
  RoutineHandle visualReset;

  static inline std::shared_ptr<MaterialGroup> barrierMaterialGroup;
};

}  // namespace vp
