#pragma once

#include "engine/physics/joints.h"
#include "game/mech/cockpit/mech_control.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class ParticleSystem;
class SpatialAudioSource;
class Text;

/// A sprung lever on a hinge that snaps from stage to stage. Reverse needs the trigger, and in D2
/// the trigger boosts. It drives nothing by itself: the mech walks by `AnalogMechThrottle`.
class MechThrottle final : public VPObjectBehavior, public IMechControl {
 public:
  enum class Stage { Reverse = 0, Neutral = 1, D1 = 2, D2 = 3, COUNT = 4 };

  struct ThrottleStageData {
    float sizeDegrees = 0.0f;
    Ref<Text> textMesh;
    Ref<SceneObject> glowObj;  ///< Active in this stage.

    // Laid out when the lever wakes.
    int index = 0;
    Stage stage = Stage::Reverse;
    float startDegrees = 0.0f;
    float centerDegrees = 0.0f;
    float endDegrees = 0.0f;

    VP_DESCRIBED(ThrottleStageData);
  };

  Stage GetStage() const { return currentLeverStage; }
  bool IsBoosting() const { return isBoosting; }
  /// To neutral, and out of the player's hands.
  void ResetLever();

  void OnAwake(VPObject& object) override;
  void OnGrabInitialize(IGrabber& newGrabber) override;
  void OnGrabRelease(IGrabber& releasingGrabber) override;
  void OnGrabFixedUpdate() override;
  bool CanHoldingHandTeleport() override { return false; }

  void OnControlAreaEnter() override;
  void OnControlAreaExit() override;
  bool IsLocked() const override { return false; }
  void SetLocked(bool /*locked*/) override {}
  std::optional<VPRestrictableAbility> GetLinkedAbility() const override {
    return VPRestrictableAbility::MechThrottle;
  }

 private:
  VP_DESCRIBED(MechThrottle);

  const ThrottleStageData& GetStageData() const { return stageData.at(ToInt(currentLeverStage)); }
  void LayOutStages();
  void SetStage(Stage newStage, bool force, bool withFeedback);
  void SetSpringTarget(float degrees);
  void SetBoosting(bool boosting);
  bool IsTriggerHeld() const;
  float GetHandAngle() const;
  bool UpdateReverse(bool isPulledBack);
  void Shift(float handAngle, float threshold);

  Ref<Transform> lowestStageBottomLocator;
  Ref<Transform> handleTopTransform;
  Ref<Transform> boostButton;
  Ref<Transform> reverseButton;
  Ref<SpatialAudioSource> switchSound;
  Ref<SpatialAudioSource> enterBoostSound;
  std::vector<ThrottleStageData> stageData;  // one for each stage, in their order
  float sensitivity = 0.8f;                  // lever degrees for each of the hand's
  float gearSwitchHintAmount = 0.8f;         // how far it leans toward the next stage
  float boostButtonPushInTranslation = 0.02f;

  Stage currentLeverStage = Stage::Neutral;
  bool isBoosting = false;
  Vec3 handPivotCenter;
  Vec3 pivotToHand;
  float lastChangeGrabAng = 0.0f;
  bool changedGears = false;
  Ref<HingeJoint> hinge;
  Ref<ParticleSystem> powerSparks;
  Vec3 originalBoostButtonLocalPos;
  Vec3 originalRevButtonLocalPos;
};
VP_ENUM(MechThrottle::Stage, Reverse, Neutral, D1, D2, COUNT);

}  // namespace vp
