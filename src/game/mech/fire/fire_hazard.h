#pragma once

#include <memory>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "engine/scene/routine.h"

namespace vp {

class ParticleFXInstance;
class VPAudioEvent;
class VPObject;

/// One fire, as a child of the object that burns. It grows, blackens the object and slows it, and
/// shrinks under a steady spray.
class FireHazard final : public Component {
 public:
  enum class FireState { INACTIVE, ACTIVE, EXTINGUISHING };

  void SetUp(VPObject& object, bool shouldAutoExtinguish);
  /// One frame of spray. The first only stops the fire's growth.
  void Extinguish(bool byPlayer);
  void SetFireState(FireState state);
  void forceExtinguish() { SetFireState(FireState::INACTIVE); }

  FireState GetCurrentState() const { return currentFireState; }
  bool IsActiveFire() const { return currentFireState != FireState::INACTIVE; }
  /// Its size, 0..1.
  float GetBurntAmount() const { return burntAmount; }
  /// A flammable object nearby that does not burn yet, if any.
  Ref<VPObject> CanJumpFire() const;

 private:
  VP_DESCRIBED(FireHazard);

  // Seconds.
  static constexpr float timeToBurn = 5.0f;
  static constexpr float timeToExtinguish = 0.75f;
  static constexpr float timeToStartReburn = 0.5f;

  void WhenDestroyed() override;

  void LightFlames();
  Routine C_FireLifecycle();
  void Advance();
  void Show();
  void SetEmissionRate(float perSecond);
  bool OwnsFlames() const;
  void GoOut();
  void Release();

  Ref<VPAudioEvent> fireSound;
  Ref<VPAudioEvent> extinguishSFX;
  Ref<VPAudioEvent> igniteSFX;
  LayerMask fireLayer;
  float checkRadius = 0.5f;
  float initialEmissionRate = 10.0f;  // per second, at full size

  FireState currentFireState = FireState::INACTIVE;
  float burntAmount = 0.0f;
  float burnTimer = 0.0f;             // seconds in the present state
  float timeOfLastExtinguish = 0.0f;  // pause-friendly
  bool autoExtinguish = false;
  Ref<VPObject> myObj;
  float objectDrag = 0.0f;  // before the fire
  Vec3 initialFireScale = Vec3::One();
  std::shared_ptr<ParticleFXInstance> fxInst;
  RoutineHandle fireLifecycle;
};

VP_ENUM(FireHazard::FireState, INACTIVE, ACTIVE, EXTINGUISHING);

}  // namespace vp
