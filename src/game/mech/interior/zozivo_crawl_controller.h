#pragma once

#include <optional>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/shell/input/vp_input.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

class AudioSourceLoudness;
class CapsuleCollider;
class DataBodyCollisionTrigger;
class Material;
class ObjectTrigger;
class ParticleSystem;
class RestrictionController;
class SkinnedMeshRenderer;
class ZozivoHandArea;

/// While enabled, the player is Zozivo: a blob of goo that drags itself through the vents by
/// gripping the floor with one hand after the other.
class ZozivoCrawlController final : public Component {
 public:
  /// The last to start.
  static inline Ref<ZozivoCrawlController> instance;

  Ref<VPDialogueSource> _ZozivoDialogueSource;

  static bool IsActive() { return instance && instance->inZozivoSpace; }
  bool HasMoved() const { return _hasMoved; }
  /// Gives the player their body back, and deactivates this object.
  void CleanupZozivoRig();

 private:
  VP_DESCRIBED(ZozivoCrawlController);

  using Hand = VPInput::Hand;

  void WhenEnabled() override;
  void WhenDisabled() override;
  void WhenStarted() override;
  void EveryFrame() override;
  void AfterFrame() override;
  void WhenDestroyed() override;

  void AttachRig();
  void SetMindHandsShown(bool shown);
  /// Hides the player's data body, and remembers its size.
  void HideDataBody();
  void GiveDataBodyBack() const;
  /// Where a hand grips this frame: the controller's position, or at a desk, where no hand reaches
  /// down to the vent's floor, the floor where the dot falls, a little aside for each hand.
  static Vec3 ReadHandPosition(Hand hand);
  /// A hand's position this frame, and at the last reference.
  Vec3& HandPos(Hand hand) { return hand == Hand::right ? rightHandPos : leftHandPos; }
  Vec3& HandPosPrev(Hand hand) { return hand == Hand::right ? rightHandPosPrev : leftHandPosPrev; }
  Transform& GetJoint(Hand hand) const;
  /// Its goo hand is near enough to the floor.
  bool CanMove(Hand hand) const;

  void Crawl();
  void LandGrip(Hand hand);
  std::optional<Hand> ChooseMovingHand() const;
  bool IsHeadInRestrictedArea() const;
  void Slide(Hand hand, Vec3 move);
  void PauseSlide();

  Ref<ZozivoHandArea> FindNearestArea() const;
  void UpdateFan(const ZozivoHandArea& fan);
  void Chop(Hand hand);
  void CheckZozivoChopBark(const Collider& other);

  Ref<Transform> IrisRoot, IrisObject, RigRoot;
  Ref<Transform> RightZozivoJoint, LeftZozivoJoint;
  Ref<AudioSourceLoudness> _Loudness;
  Ref<SkinnedMeshRenderer> ZozivoRenderer;
  Ref<RestrictionController> _restrictionController;
  std::vector<VPRestrictableAbility> _restrictedAbilities;
  std::vector<Ref<ObjectTrigger>> _FanTriggers;
  Ref<SceneObject> TrailParticles;
  std::vector<Ref<DataBodyCollisionTrigger>> _HeadInRestrictedAreaTrigger;
  Ref<SceneObject> rotateables_Vents;  // above all vents and fans
  Ref<ParticleSystem> zozivoSpash;
  Ref<VPAudioEvent> splashEvent, RightGripDown, LeftGripDown, ZozivoSlide;
  Ref<VPBarkContainer> HandChoppedBarks;
  float _maximumMeltHeight = 0.0f;  // a grip lands only below it

  std::vector<Ref<ZozivoHandArea>> _ZozivoVentArea;
  Ref<Material> matInst;
  BarkInstancePtr handChoppedInstance;
  Vec3 _originalCapsuleScale, _originalIrisScale;
  /// The capsule of the data body that the crawl hid.
  Ref<CapsuleCollider> hiddenCapsule;
  bool inZozivoSpace = false;
  Vec3 leftHandPos, leftHandPosPrev, rightHandPos, rightHandPosPrev;
  bool movedWithRight = false, movedWithLeft = false;  // which hand moved the body last
  Vec3 rightPosToLerpTo, leftPostToLerpTo;             // where each goo hand is heading
  float yToMeltAt = -20.0f;                            // the floor under the last grip
  bool rightMostRecentDown = false;
  bool _hasMoved = false;
  bool isCrawling = false;
  VPAudio::HeldEmitter slideEmitter;
  float chopTimer = 0.3f;  // seconds in a fan until the next sound, and the next bark
  float barkTimer = 5.0f;
};

}  // namespace vp
