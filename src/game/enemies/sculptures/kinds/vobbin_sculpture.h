#pragma once

#include <vector>

#include "game/enemies/sculptures/body/sculpture_base.h"
#include "game/enemies/sculptures/body/sculpture_enemy_handle.h"
#include "game/enemies/sculptures/body/vulnerable_point_sculpture.h"

namespace vp {

class AttachingToSculpture;
class BehaviorTreeComponent;
class Collider;
class DrawingSpring;
class HingeJoint;
class LineRenderer;
class RigidBody;
class SculptureHandGrabVPObjects;
class VobbinThrowTrigger;

/// A Vobbin's hand, which can be shot off with its arm.
class VobbinDamageHandVulnerable final : public VulnerablePointSculpture {
 public:
  Event<Ref<SceneObject>> vulnerableSpotWasDropped;

  void ThisPartIsDead() override;
  void AreVulnerable(bool /*isVul*/) {}

 private:
  VP_DESCRIBED(VobbinDamageHandVulnerable);

  std::vector<Ref<SceneObject>> pivot;
  std::vector<Ref<DrawingSpring>> drawSpring;
  std::vector<Ref<LineRenderer>> lineRender;
  std::vector<Ref<VPObject>> armVPO;
  Ref<DamageFeedback> visualVulnerable;
};

/// A Vobbin's face: it turns to a happy, sad or angry pose, and bares a hand only while sad.
class HeadEmotions final : public Component {
 public:
  enum class FaceEmotions { Happy, Sad, Angry };

  FaceEmotions faceEmotions = FaceEmotions::Happy;

  /// The sad and angry sounds play on every call, even without a change.
  void EmotionChange(FaceEmotions headEmotions);

 private:
  VP_DESCRIBED(HeadEmotions);

  void EveryFrame() override;

  Ref<VobbinDamageHandVulnerable> vulneraPoint;
  float speed = 0.0f;
  std::vector<Ref<Transform>> mood;  // Happy, Angry, Sad
  Ref<VPAudioEvent> happySound;
  Ref<VPAudioEvent> sadSound;
  Ref<VPAudioEvent> angrySound;
};
VP_ENUM(HeadEmotions::FaceEmotions, Happy, Sad, Angry);

/// A rolling sculpture that gathers loose objects on its body and throws them at the mech.
class VobbinAgentSculpture final : public SculptureBase {
 public:
  void WakeUpVobbin();
  void VobbinAsleep();
  /// Each free hand takes the attached object of its index.
  void PickObjectsNow();
  void ArmsSpin(bool startSpin);
  void ExpandVobbinArms(bool expand);
  void HandsVulnerable(bool isVul);
  void Dead() override;
  void OnDamageReceived(float damage, Ref<SceneObject> part) override {
    SculptureBase::OnDamageReceived(damage, part);
  }

  void CheckAttachedVPObj(std::vector<Ref<VPObject>>& attached);
  void CheckDetachVPObj(Ref<VPObject> object, std::vector<Ref<VPObject>>& attached);
  void OnVPOGrabbed(Ref<VPObject> object, bool wasThrown);
  void OnVPODropped() { --objHeld; }
  void VulnerableHandWasDropped(Ref<SceneObject> hand);
  Routine PauseForAttachedObj(float sec);

  int GetAttachedCount() const { return static_cast<int>(attachedAgent.size()); }
  Ref<HeadEmotions> GetHeadEmotions() const { return headEmotions; }

 protected:
  void WhenStarted() override;
  void WhenEnabled() override;
  void WhenDisabled() override;

 private:
  VP_DESCRIBED(VobbinAgentSculpture);

  static constexpr float kHangSpring = 900.0f;
  static constexpr float kHangDamper = 100.0f;
  static constexpr float kGatherDelay = 2.0f;  // seconds from waking to gathering

  void SetMood(const std::vector<Ref<VPObject>>& attached);

  Ref<BehaviorTreeComponent> myBrain;
  std::vector<Ref<SculptureHandGrabVPObjects>> hands;
  Ref<AttachingToSculpture> attachObject;
  Ref<HingeJoint> topArms;
  std::vector<Ref<Transform>> pivotArms;
  std::vector<Ref<Transform>> extendPos;
  std::vector<Ref<Transform>> ogPos;
  Ref<HeadEmotions> headEmotions;
  Ref<VobbinThrowTrigger> vobbinThrow;
  float expandSpeed = 5.0f;  // metres per second
  int objHeld = 0;
  std::vector<Ref<VPObject>> attachedAgent;
  int dropCounter = 0;
  Ref<Collider> headCollider;
  Ref<VPAudioEvent> spinning;
  bool spinningPlaying = false;
  Ref<SceneObject> objectParents;
  std::vector<Ref<VPObject>> startingObjects;
  Ref<RigidBody> rbMovingPart;
  Ref<Collider> sphereRoll;
  std::vector<Ref<VobbinDamageHandVulnerable>> vobbinVulnerable;
};

/// A volume that the spinning hands sweep through: a hand with an object may throw it.
class VobbinThrowTrigger final : public Component {
 protected:
  void WhenTriggerEntered(Collider& other) override;

 private:
  VP_DESCRIBED(VobbinThrowTrigger);

  Routine CanCheckAgain();

  Ref<VobbinAgentSculpture> vobbinBrain;
  float throwChance = 0.4f;
  RoutineHandle checkAgain;
  Ref<VPAudioEvent> throwSound;
  float secondsToCheckAgain = 0.5f;
  bool checkedOnce = false;
  Ref<SculptureHandGrabVPObjects> hand;
};

/// The Vobbin's handle, which wakes it when the group aggroes it.
class SculptureEnemyHandleForVobbin final : public SculptureEnemyHandle {
 public:
  void Aggro() override;
  void DoReset() override;

 private:
  VP_DESCRIBED(SculptureEnemyHandleForVobbin);

  Ref<VobbinAgentSculpture> vobbinAgent;
};

}  // namespace vp
