#pragma once

#include <array>

#include "engine/math/quat.h"
#include "game/mech/cockpit/mech_control.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class ControllerStateIndicator;
class Material;
class MechArmHandle;
class Renderer;
class VPAudioEvent;

/// One of the two handles that turn the mech when pulled down. Far enough down its button lights,
/// and holding the trigger then turns faster.
class MechPulleyObjBehavior final : public VPObjectBehavior, public IMechControl {
 public:
  enum class QuickTurnStates { Disabled = 0, Enabled = 1, Pressed = 2 };

  /// -1..1, times the boost while the button is held.
  float pulleyDistance = 0.0f;

  QuickTurnStates GetQuickTurnState() const { return currQuickTurnState; }
  /// Back to where it hangs ready, at once.
  void Reset();

  void OnAwake(VPObject& object) override;
  void OnStart() override;
  void OnGrabRelease(IGrabber& releasingGrabber) override;
  void OnGrabFixedUpdate() override;
  bool CanHoldingHandTeleport() override { return false; }

  void OnControlAreaEnter() override;
  void OnControlAreaExit() override;
  /// Always true without an arm handle.
  bool IsLocked() const override;
  void SetLocked(bool locked) override;
  std::optional<VPRestrictableAbility> GetLinkedAbility() const override {
    return VPRestrictableAbility::MechTurnPulleys;
  }

 private:
  VP_DESCRIBED(MechPulleyObjBehavior);

  float MeasurePull() const;
  void UpdateQuickTurnButton();
  void BuzzWhilePressed();
  void DisableButton();
  void SetButtonGlow(float glow);
  void SetButtonMat(Ref<Material> material);
  void PlayEnableFeedback();
  void PlayButtonFeedback(bool pressed);

  Ref<ControllerStateIndicator> ButtonStateIndicator;  // its first two indicators are the button
  float ButtonPressClickIntensity = 0.0f;
  float ButtonEnableClickIntensity = 0.0f;
  float ButtonReleaseClickIntensity = 0.0f;
  Ref<VPAudioEvent> EnterQuickTurnSound;
  Ref<VPAudioEvent> LeaveQuickTurnSound;
  Ref<VPAudioEvent> QuickTurnEnableSound;
  float QuickTurnBuzzFrequency = 0.0f;  // seconds between buzzes, and also their strength
  float QuickTurnEnableThreshold = 0.0f;
  float QuickTurnEnableSpeedBoost = 0.0f;
  Ref<MechArmHandle> armHandle;  // by default the one on its own object

  float lastPulleyDistance = 0.0f;  // without the boost
  Vec3 startingLocalPosition;
  Quat startingLocalRotation;
  Ref<Material> buttonBaseMat;
  Ref<Material> buttonDynMat;
  std::array<Ref<Renderer>, 2> buttonRs;
  float lastBuzzTime = 0.0f;
  QuickTurnStates currQuickTurnState = QuickTurnStates::Disabled;
};
VP_ENUM(MechPulleyObjBehavior::QuickTurnStates, Disabled, Enabled, Pressed);

}  // namespace vp
