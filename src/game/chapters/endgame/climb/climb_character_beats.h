#pragma once

#include <set>

#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class AudioSourceLoudness;
class Collider;
class FallingPlatField;
class RigidBody;
class VPConversationBeatData;
class VPDialogueData;
class VPScriptedSequenceRestStopBAscentTransition;
class WhirlwindEventController;

/// A character riding a falling platform, who speaks once when the scrunch bud hooks onto it.
class UpwardHoAscentCharacterBeat final : public Component {
 public:
  Ref<FallingPlatField> ParentField;
  /// The platform copy that the character rides.
  Ref<RigidBody> AttachedRigidBody;
  Ref<VPConversationBeatData> ConversationBeatData;
  /// Spoken when there is no conversation.
  Ref<VPDialogueData> DialogueData;
  Ref<VPScriptedSequenceRestStopBAscentTransition> transitionSequence;

  void PlaySequence();

 private:
  VP_DESCRIBED(UpwardHoAscentCharacterBeat);

  void WhenStarted() override;
  void WhenDestroyed() override;
  void OnHookDeployed(Ref<Collider> collider);
  void SetSubscribed(bool subscribed);

  std::set<Ref<Collider>> childCols;
  bool subscribedToEvent = false;
};

/// A character who wanders on the spot, speaks a line when the mech comes near, then jumps off and
/// is gone.
class UpwardHoWindmillCharacterBeat final : public Component {
 public:
  Ref<RigidBody> Rigidbody;
  Ref<VPDialogueData> Dialogue;
  Ref<AudioSourceLoudness> AudioSourceLoudness;
  float JumpUpwardForce = 0.0f;
  float JumpForwardForce = 0.0f;
  /// After the line's end.
  float JumpOffsetFromDialogueEnd = 0.0f;
  float DelayToKill = 0.0f;
  float WanderRadius = 0.0f;
  float WanderMinFrequency = 0.0f;
  float WanderMaxFrequency = 0.0f;
  float WanderMoveSpeed = 0.0f;
  float WanderTurnSpeed = 0.0f;  ///< degrees a second
  float WanderActiveSpeedMult = 1.0f;
  float WanderActiveFrequencyMult = 1.0f;
  float WanderStopThreshold = 0.0f;

  void OnOuterZoneEntered();
  void OnInnerZoneEntered();
  void DoJump();

  bool HasJumped() const { return jumped; }

 private:
  VP_DESCRIBED(UpwardHoWindmillCharacterBeat);

  void WhenStarted() override;

  void StartWander();
  Routine C_Wander();
  Routine C_Main();
  Routine C_Jump();

  Vec3 originalPos;
  float wanderStopThreshSq = 0.0f;
  bool jumped = false;
  bool startedDialogue = false;
  DialogueInstancePtr playbackInst;
  RoutineHandle wanderRoutine;
  RoutineHandle mainRoutine;
  RoutineHandle jumpRoutine;
};

/// Look-down barks while the player stares down the whirlwind, then, once allowed, hurry barks at
/// a steady rhythm.
class UpwardHoWindmillClimbBarks final : public Component {
 public:
  float LookDownThreshold = 0.9f;
  Ref<VPBarkContainer> LookDownBarks;
  Ref<VPBarkContainer> HurryBarks;
  Ref<WhirlwindEventController> WhirlwindController;
  /// No bark while any line ended less than this long ago.
  float TimeCushionDifferentDialogue = 0.0f;
  float LookDownSustainDur = 1.0f;
  float LookDownRepeatCushion = 0.0f;
  float WarningRepeatCushion = 0.0f;

  void CanStartBarking() { canStartBarking = true; }

 private:
  VP_DESCRIBED(UpwardHoWindmillClimbBarks);

  void WhenStarted() override;
  void EveryFrame() override;
  /// When the bark's clip will have ended, or now when none played.
  float PlayBark(const Ref<VPBarkContainer>& barks);

  float lastPlayedLookDownTime = -Math::kInfinity;
  float lastPlayedHurryTime = -Math::kInfinity;
  float lookDownSustainTimer = 0.0f;
  bool canStartBarking = false;
  VPBarkContainerInstanceGroup barkGroup;
};

}  // namespace vp
