#pragma once

#include <vector>

#include "engine/animation/name_hash.h"
#include "game/enemies/sculptures/body/npc_base.h"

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
  enum class EyeAnimState { OpenEye, CloseEye, Watching, Startle, Blink, NotHappy, WideOpen };

  static inline const NameHash eye_animatorOpenEye{"OpenEye"};
  static inline const NameHash eye_animatorCloseEye{"CloseEye"};
  static inline const NameHash eye_animatorWatching{"Watching"};
  static inline const NameHash eye_animatorStartle{"Startle"};
  static inline const NameHash eye_animatorBlink{"Blink"};
  static inline const NameHash eye_animatorNotHappy{"NotHappy"};
  // The wide-open eye is the one that may be hit.
  static inline const NameHash eye_animatorWideOpen{"Hittable"};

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
VP_ENUM(SculptureBase::EyeAnimState, OpenEye, CloseEye, Watching, Startle, Blink, NotHappy,
        WideOpen);

}  // namespace vp
