#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/objects/object/vp_2d_interactable.h"

namespace vp {

class DeprecatedAudioLoop;
class HandCollisionTrigger;
class Material;
class MindHandTool;

/// A glowing blob that reaches for a mind hand, and counts how long the hand stays in it. At a
/// desk the pointer hand holds on to it for as long as the grab is held, and counts as a hand at
/// its heart.
class GooHand final : public Component, public IVP2DInteractable {
 public:
  // Seconds.
  static constexpr float timeInGooQuick = 0.25f;
  static constexpr float timeInGooSlow = 0.75f;

  /// Once for each stay, after the ritual look has come on.
  Event<> OnHandInGooFullDuration;

  bool GetGooHandEnabled() const { return isGooHandEnabled; }
  void SetGooHandEnabled(bool enable);
  bool IsHandInGooQuick() const { return isGooHandEnabled && timeInside > timeInGooQuick; }
  bool IsHandInGooFullDuration() const { return isGooHandEnabled && timeInside > timeInGooSlow; }
  void ActivateRitualMode();
  void DeactivateRitualMode();

  bool RequiresTwoHands() const override { return false; }
  Ref<Transform> GetInteractableTransform() const override { return GetTransform(); }
  VP2DInteractableMode GetMode() const override { return VP2DInteractableMode::Fixed; }
  void On2dPress() override;
  void On2dRelease() override;
  std::vector<Ref<Collider>> GetColliders() const override;
  Ref<Component> GetMb() const override { return this; }

 private:
  VP_DESCRIBED(GooHand);

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void EveryFrame() override;
  void OnSceneReset();
  void OnHandEnter(MindHandTool& hand);
  void OnHandExit();
  void Attract();
  /// A frame of a hand within the sticky radius.
  void Stay();
  void StartTransition(bool attracting, bool fadeSound);
  Routine C_Transition(bool attracting, bool fadeSound);
  Routine C_RitualAndNotify();
  RoutineHandle TweenToRitualLook();

  Ref<HandCollisionTrigger> trigger;
  Ref<DeprecatedAudioLoop> angelicLoop;
  float stickyRadius = 0.0f;  // a hand nearer than this is in the goo

  bool isGooHandEnabled = true;
  Ref<MindHandTool> _activeMindHandTool;
  bool _isDeskHandIn = false;  // the flat-screen mode's pointer hand holds on to it
  float timeInside = 0.0f;
  Ref<Material> matInst;
  float normalColorSpeed = 0.0f;
  float normalContrast = 0.0f;
  RoutineHandle transitionRoutine;
  RoutineHandle ritualModeRoutine;
  RoutineHandle enabledChangeRoutine;
};

}  // namespace vp
