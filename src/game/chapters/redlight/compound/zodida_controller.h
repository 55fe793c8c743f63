#pragma once

#include "engine/animation/name_hash.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class Animator;
class LightningStorm;
class VPAudioEvent;

/// Zodida's object behaviour: her animator and the states it can be set to.
class ZodidaControllerBase : public VPObjectBehavior {
 public:
  enum class ZodidaState {
    IdleFloat = 0,
    Speech = 1,
    In = 2,
    Out = 3,
    ArenaEntrance = 4,
    ArenaEntranceSlow = 5
  };

  static const NameHash zodida_floatIdle;
  static const NameHash zodida_speech;
  static const NameHash zodida_in;
  static const NameHash zodida_out;
  static const NameHash zodida_ArenaEntrance;
  static const NameHash zodida_ArenaEntranceSlow;

  /// For content to bind; values outside the states are ignored.
  void SetAnimation(ZodidaState state);
  ZodidaState CurrState() const { return currState; }

  Ref<Animator> animator;

 private:
  VP_DESCRIBED(ZodidaControllerBase);

  ZodidaState currState = ZodidaState::IdleFloat;
};
VP_ENUM(ZodidaControllerBase::ZodidaState, IdleFloat, Speech, In, Out, ArenaEntrance,
        ArenaEntranceSlow);

/// Zodida in her tub: turns what strikes or blows on her into events, and plays her taser show.
class ZodidaControllerCompound final : public ZodidaControllerBase {
 public:
  /// Named triggers of her animator.
  void ZodidaAnimations(std::string triggerName);
  void ShowTaserNow(float time);

  void OnVacuumBlow(ShopVacTool& tool, float distToTool) override;

  /// An object struck her faster than `hardScrubVel`.
  Event<VPObject&> OnVpObjectHit;
  Event<> OnPlugGunHit;
  Event<ShopVacTool&, float> OnVacBlow;

  float hardScrubVel = 4.0f;  // metres per second

 protected:
  void WhenStarted() override;
  void WhenCollisionEntered(const Collision& collision) override;

 private:
  VP_DESCRIBED(ZodidaControllerCompound);

  void HideSparks();
  Routine C_Taser(float time);

  Ref<Animator> zodidaAnimator;
  Ref<SceneObject> particlesHand;
  Ref<SceneObject> pariclesBody;
  Ref<LightningStorm> lightning;
  Ref<VPAudioEvent> taserLoopSFX;
  Ref<VPAudioEvent> taserLoopSFXEnd;
};

/// Marks the fanny-pack object, by which it is found.
class ZodidaFannyPack final : public Component {
 private:
  VP_DESCRIBED(ZodidaFannyPack);
};

}  // namespace vp
