#pragma once

#include "engine/scene/component.h"

namespace vp {

class Collider;
class Material;
class MeshRenderer;
class MindHandTool;

/// Reports the player's mind hands going into and out of a lump of Razoze's goo. A hand that holds
/// Razoze counts as outside.
class RazozeGooTrigger final : public Component {
 public:
  using HandCollisionHandler = Event<MindHandTool&>;

  HandCollisionHandler OnHandEnter;
  HandCollisionHandler OnHandExit;
  bool leftHandInside = false;
  bool rightHandInside = false;
  Ref<Collider> col;               ///< Its own, made a trigger as it wakes.
  Ref<MindHandTool> mindHandTool;  ///< The hand of the latest check.

 private:
  VP_DESCRIBED(RazozeGooTrigger);

  void WhenWoken() override;
  void EveryFrame() override;
  void CheckHand(Ref<MindHandTool> hand, bool& inside);
};

/// Pulls the goo toward each hand inside it and the hand's surface toward the goo, and after a long
/// enough stay raises `onHandInGoo`; once both hands are out and faded, `onHandLeaveGoo`.
class RazozeGooController final : public Component {
 public:
  using GooHandler = Event<>;

  Ref<RazozeGooTrigger> trigger;
  Ref<MeshRenderer> r;
  // Stored, not applied.
  float ritualColorSpeed = 52.3f;
  float ritualContrast = 0.306f;
  float normalColorSpeed = 0.0f;
  float normalContrast = 0.0f;
  RoutineHandle leftRoutine;
  RoutineHandle rightRoutine;
  Ref<MindHandTool> left;
  Ref<MindHandTool> right;
  bool leftIn = false;
  bool rightIn = false;
  Ref<Material> matInst;
  float stickyRadius = 0.1f;  ///< metres within which a hand counts as in the goo
  float timeInside = 0.0f;    ///< seconds with a hand inside the trigger
  bool canInvoke = true;
  GooHandler onHandInGoo;
  GooHandler onHandLeaveGoo;

  bool HandInGoo() const { return timeInside > 1.0f; }
  bool IsTouching() const { return leftIn || rightIn; }
  bool IsInside() const;

  /// Takes the player's hands and the goo's own material. It runs by itself at the first use.
  void Init();

 private:
  VP_DESCRIBED(RazozeGooController);

  void WhenEnabled() override;
  void WhenDisabled() override;
  void EveryFrame() override;
  void OnHandEnter(MindHandTool& hand);
  void OnHandExit(MindHandTool& hand);
  bool EnsureInit();
  Routine TransitionAttraction(bool on, Ref<MindHandTool> hand);
};

}  // namespace vp
