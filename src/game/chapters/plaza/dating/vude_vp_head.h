#pragma once

#include "engine/base/enum.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/core/components/contacts/object_trigger.h"

namespace vp {

class Animator;
struct Collision;
class MeshRenderer;
class TransformTargetRocket;
class DataBodyCollisionTrigger;
class VPAudioEvent;
class VPObject;

/// Vude's head, which the player can pull off and which flies back on. A grabbable head stands in
/// for the animated one while it is off; Vude wakes at a knock, asks for her head, and takes it
/// back when the show seats the player.
class VudeVPHead final : public Component {
 public:
  enum class VudeHeadState {
    Idle = 0,
    Reacting = 1,
    Grabbed = 2,
    DropMeNow = 3,
    Dropped = 4,
    Pulled = 5,
    WakeUp = 6,
    BackToSleep = 7,
    GiveMeMyHead = 8,
  };

  Ref<VPObject> vpHead;
  /// Flies the head back to its place while enabled.
  Ref<TransformTargetRocket> rocket;
  Ref<Animator> vudeAnimator;
  Ref<MeshRenderer> animationMeshHead;
  Ref<MeshRenderer> vpMeshHead;
  /// Where the grabbable mesh hangs while the head is off.
  Ref<Transform> originalParent;
  /// Any knock on Vude; may be empty.
  Ref<ObjectTrigger> objectTriggerListener;
  Ref<DataBodyCollisionTrigger> interactionTrigger;
  Ref<VPAudioEvent> impactSfx;

  VudeHeadState state = VudeHeadState::Idle;
  bool isHeadOff = false;
  bool isReacting = false;
  bool adjusting = false;

  /// She takes her head back, off or not.
  void LetMeGo();
  /// True shows the animated head; false the grabbable one.
  void SwitchHead(bool showReal);
  void CanGrabVPHead(bool canGrab);
  void GiveMeBack();
  void ReactToHeadTakenOut();
  void SetAnimation(VudeHeadState newState);

 private:
  VP_DESCRIBED(VudeVPHead);

  void WhenEnabled() override;
  void WhenDisabled() override;

  void OnKnock(ObjectTrigger& trigger, const Collision& collision, ObjectTrigger::ImpactType type);
  void OnPulled();
  Routine C_WakeUp();
  Routine C_AskForHead();
  Routine C_TakeBack();
  void SetCollidersEnabled(bool enabled);
};
VP_ENUM(VudeVPHead::VudeHeadState, Idle, Reacting, Grabbed, DropMeNow, Dropped, Pulled, WakeUp,
        BackToSleep, GiveMeMyHead);

/// Takes the signals of Vude's skeleton animator and timelines.
class VudeHeadSignal final : public Component {
 public:
  Ref<VudeVPHead> vpHeadManager;
  Ref<SceneObject> intearactableSkellyMesh;
  Ref<SceneObject> timelineSkellyMesh;

  void SwitchSkellyToInteract();
  /// The timeline's skeleton shows a second later.
  void SwitchSkellyToTimeline();
  void LetMyHeadGo();

 private:
  VP_DESCRIBED(VudeHeadSignal);

  void WhenStarted() override;
  Routine C_ShowTimelineSkelly();
};

/// Marks Vude; it has no behaviour.
class VudeBehaviour final : public Component {
 private:
  VP_DESCRIBED(VudeBehaviour);
};

}  // namespace vp
