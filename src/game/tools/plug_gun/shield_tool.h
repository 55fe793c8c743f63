#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class Mesh;
class MeshRenderer;
class PlugGun;
class ShieldBreak;
class UIBar;
class VPAudioEvent;

/// The folding shield of a plug gun, which opens, closes and ticks it. It takes hits at the cost of
/// its health, regenerates while closed, and once broken stays shut until it is whole again.
class ShieldTool final : public Component {
 public:
  static constexpr float maxHealth = 100.0f;

  Ref<SceneObject> root;  ///< Its forward is the way the shield faces.
  Ref<PlugGun> myGun;
  /// The glove is out: the shield then pushes things and takes no damage from them.
  bool isLaunching = false;

  /// It shows, if only while it folds up.
  bool IsActive() const;
  bool IsBroken() const { return broken; }
  float GetCurrentHealth() const { return currentHealth; }
  float GetTimeSinceLastHit() const;
  float GetTimeSinceActive() const;

  void Activate();
  /// With `force`, also when it is not open.
  void Deactivate(bool immediate, bool force, bool useSoundFX);
  void Tick();
  void TakeHit(float damage, Vec3 point);
  /// Shows a bolt bouncing off.
  void ReflectFX(Vec3 reflectionPoint, bool punchReflection);
  void OnShieldHitBounce(float duration);
  void StopChargeSFX();
  /// The gun's colliders.
  void EnableColliders(bool s);
  void EnableHealthUI();
  void DisableHealthUI();
  /// Makes it whole.
  void DoReset();

 private:
  VP_DESCRIBED(ShieldTool);

  void WhenWoken() override;
  void WhenStarted() override;
  void WhenDestroyed() override;
  void WhenCollisionEntered(const Collision& collision) override;

  void PlayAtRoot(Ref<VPAudioEvent> sound) const;
  void TryStartChargeSFX();
  void FinishChargeSFX();
  void Regenerate();
  void Fold();
  void Break(Vec3 point);
  void RefreshDamageMesh();

  Ref<Transform> scaleAnimRoot;
  Ref<Transform> bounceAnimRoot;
  Ref<ShieldBreak> shieldBreakShards;
  float timeUntilRegenerate = 3.0f;  // seconds after closing
  float regenerationRate = 1.0f;     // a point takes the square of this in seconds
  float iTime = 1.0f;                // seconds after a hit in which bolts do no harm
  Ref<UIBar> healthBar;
  Color greenColor{0.5f, 0.9f, 0.1f};
  Color greyColor{0.55f, 0.55f, 0.55f};
  Ref<VPAudioEvent> reflectSFX;
  Ref<VPAudioEvent> breakSFX;
  Ref<VPAudioEvent> failShieldOpenSFX;
  Ref<VPAudioEvent> shieldOpenSFX;
  Ref<VPAudioEvent> shieldCloseSFX;
  Ref<VPAudioEvent> chargeLoop;
  Ref<VPAudioEvent> chargeComplete;
  Ref<VPAudioEvent> chargeStart;
  Ref<MeshRenderer> meshToSwap;
  std::vector<Ref<Mesh>> damageMeshes;   // the least damaged first
  float shieldFailSFXIncrement = 0.15f;  // seconds between two refusals' sounds

  bool shieldOpenTarget = false;
  bool regenerating = false;
  bool broken = false;
  float currentHealth = maxHealth;
  float regenerationTimer = 0.0f;
  float timeLastHit = 0.0f;
  float timeClosed = 0.0f;
  float timeLastPlayedShieldFailSFX = 0.0f;
  RoutineHandle bounceShieldRoutine;
};

}  // namespace vp
