#pragma once

#include <vector>

#include "game/enemies/sculptures/body/npc_base.h"
#include "game/enemies/sculptures/body/sculpture_eye.h"

namespace vp {

class DamageFeedback;
class ParticleSystem;
class SculptureEnemyHandle;
class VPAudioEvent;
class VulnerablePointSculpture;

/// An older sculpture enemy: health, an eye that shows its mood, vulnerable points that report
/// hits, a flash and a death. It sleeps until woken; the older kinds derive from it.
class SculptureBase : public NPCBase {
 public:
  using EyeAnimState = SculptureEyeState;

  float sculptHealth = 10.0f;
  float startleTime = 3.0f;  // seconds
  Ref<SceneObject> eyeLook;
  bool _canGetDamage = false;
  std::vector<Ref<VulnerablePointSculpture>> vulnerableTargets;
  bool lastHits = false;
  bool isDead = false;
  Ref<VPAudioEvent> vPAudioHit;
  Ref<VPAudioEvent> vPAudioDead;
  Ref<DamageFeedback> damageVisual;
  Ref<ParticleSystem> particleDamage;
  Ref<SculptureEnemyHandle> enemyHandle;

  void SetEyeAnimation(EyeAnimState state);
  virtual void OnDamageReceived(float damage, Ref<SceneObject> part);
  /// Raises the handle's defeat on every call; the death sound plays only the first time.
  virtual void Dead();
  virtual void WakeUp();
  virtual void Sleeping(bool isSleeping);
  virtual void CanHit(bool canHit);
  /// Lowers the health and startles, and never kills.
  virtual void DoDamage(float damage);
  Routine StartleTime(float waitSecs);

 protected:
  void WhenStarted() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void EveryFrame() override;

 private:
  VP_DESCRIBED(SculptureBase);
};

}  // namespace vp
