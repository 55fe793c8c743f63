/*
 * Turns the grip and trigger of one hand into blend weights for an animation mixer whose inputs
 * are numbered by HandPose. The pose itself lives in the parent tool; Animate changes it there,
 * eases the weights to match, and then the mesh is drawn into or out of whatever the hand holds. A
 * snap is a single number: squeezing charges it, crossing the threshold fires it over time, and a
 * second squeeze can wind it back and fire again. WhenWoken must come before the first Tick,
 * because it builds the graph and records the resting place and scale of the mesh.
 */
#include "game/objects/hands/mind_hand_animator.h"

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_graph.h"
#include "engine/animation/animator.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/mech/player/vp_player.h"
#include "game/objects/hands/grab_tool_values.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/menus/pause/platform_pause_controller.h"
#include "game/shell/restrictions/vp_ability_permission.h"

namespace vp {
namespace {

/// A grip or a trigger counts as pressed above the first, and as at rest up to the second.
constexpr float kPressed = 0.1f;
// Also the level below which an eased snap charge counts as gone, since easing nears zero without
// quite reaching it.
constexpr float kAtRest = 0.01f;

constexpr float kSnapPoseReached = 1.0f / 3.0f;
constexpr float kFullCharge = 2.0f / 3.0f;

}  // namespace

VP_DESCRIBE(MindHandAnimator, Component) {
  VP_FIELDS(upIdleClip, downIdleClip, grabClip, pointClip, snapClip, meshRoot, parent, animator,
            renderer, intactHandMesh, bittenFingerHandMesh, severedFingerSpawnLocator,
            dummySnapTransform, lerpSpeed, snapSFX, snapFinishThreshold, resnapUnlockTriggerDelta,
            resnapTriggerDelta);
  VP_MARK(animator, PosedByGraph{});
  VP_OPERATIONS(ClearSnapData, HandleMXRModeChange);
}

void MindHandAnimator::WhenWoken() {
  startMeshRootLocalPos = meshRoot->GetLocalPosition();
  startScale = meshRoot->GetLocalScale();
  BuildGraph();
  // The bite is read from the saved game, so a hand bitten in an earlier session wakes with the
  // right mesh.
  SetMeshByBiteState(parent->IsFingerBitten());
  matInst = VPMaterialManagerExtensions::AssignMaterialInstance(renderer);
  PlatformPauseController::SubscribeToOnPauseStateChange(*this,
                                                         &MindHandAnimator::OnPlatformPauseChange);
}

void MindHandAnimator::BuildGraph() {
  upIdleClipPlayable = std::make_shared<ClipNode>(upIdleClip);
  downIdleClipPlayable = std::make_shared<ClipNode>(downIdleClip);
  grabClipPlayable = std::make_shared<ClipNode>(grabClip);
  pointClipPlayable = std::make_shared<ClipNode>(pointClip);
  snapClipPlayable = std::make_shared<ClipNode>(snapClip);
  // Idle is a mix of its own that feeds one input of the main mixer, so turning the palm changes
  // the idle look without touching the weights of the poses.
  upDownLayerMixerPlayable = std::make_shared<LayerMixerNode>(2);
  upDownLayerMixerPlayable->Connect(0, upIdleClipPlayable);
  upDownLayerMixerPlayable->Connect(1, downIdleClipPlayable);
  snapClipLength = snapClip->GetLength();

  mixer = std::make_shared<MixerNode>(4);
  mixer->Connect(ToInt(HandPose::idle), upDownLayerMixerPlayable);
  mixer->Connect(ToInt(HandPose::grab), grabClipPlayable);
  mixer->Connect(ToInt(HandPose::point), pointClipPlayable);
  mixer->Connect(ToInt(HandPose::snap), snapClipPlayable);

  const std::string side = EnumName(parent->handSide);
  graph = AnimationGraph::Create(side + " Hand Animator");
  graph->SetOutput(side + " Hand Anim Output", animator, mixer);
}

void MindHandAnimator::Tick() {
  Animate();
  HideInHeldObject();
  graph->Play();
}

void MindHandAnimator::Animate() {
  // For the right hand a roll of -90 gives a palmDown of 0, a roll of 0 gives 0.5 and a roll of 90
  // gives 1; the left hand mirrors this. Abs drops the direction of the turn.
  const float palmUpRoll = parent->handSide == VPInput::Hand::right ? -90.0f : 90.0f;
  const float palmDown =
      Math::Abs(Math::DeltaAngle(palmUpRoll, GetTransform()->GetEuler().z)) / 180.0f;
  upDownLayerMixerPlayable->SetInputWeight(0, 1.0f - palmDown);
  upDownLayerMixerPlayable->SetInputWeight(1, palmDown);

  HandPose& pose = parent->pose;
  const float grip = VPInput::GetGripTrigger(parent->handSide);
  const float trigger = VPInput::GetTrigger(parent->handSide);
  // Grip wins over the trigger: while it is pressed no snap can start, and a snap being shown
  // gives way to the grab.
  if (grip > kPressed) {
    pose = HandPose::grab;
  } else if (trigger <= kPressed) {
    // A trigger that is already held when the hand first ticks starts no snap, because it has to
    // be seen at rest once before.
    triggerUp = true;
  } else if (triggerUp) {
    if (!VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::MindSnap)) return;
    pose = HandPose::snap;
  }

  if (pose == HandPose::snap) {
    TickSnap(trigger);
    // The pose ends when the trigger is released, the charge has eased away and no finish is
    // running. FireSnap zeroes the charge, so after a fired snap the first and last conditions
    // decide. Clearing hasSnapped lets TickSnap charge again.
    if (trigger <= kPressed && snapStateEased <= kAtRest && !isSnapFinishing) {
      pose = HandPose::idle;
      hasSnapped = false;
    }
  } else if (pose == HandPose::idle) {
    BlendTowards(HandPose::idle, 1.0f, lerpSpeed);
    // A fired snap leaves the snap input at 1 and idle at 0, so both are eased here, the snap at
    // half the speed.
    BlendTowards(HandPose::snap, 0.0f, lerpSpeed * 0.5f);
    HandIdle.Raise(palmDown);
  } else {
    BlendTowards(HandPose::idle, 0.0f, lerpSpeed);
  }

  if (pose == HandPose::grab) {
    // The grip is the weight itself, without easing, so the hand closes along with the squeeze.
    // Waiting for kAtRest before leaving means that at most 0.01 of the grab stays in the mixer.
    mixer->SetInputWeight(ToInt(HandPose::grab), grip);
    if (grip <= kAtRest) parent->LeavePose();
  }
  // Runs whatever the pose is, so that pointing also fades out after another pose has taken over.
  BlendTowards(HandPose::point, pose == HandPose::point ? 1.0f : 0.0f, lerpSpeed);
}

// Covers a share of the remaining distance each frame, fast at first and then slower. With a speed
// of 10 and a frame of 0.02 s the share is 0.2, so a weight heading for 1 goes from 0 to 0.2 and
// then to 0.36.
void MindHandAnimator::BlendTowards(HandPose input, float weight, float speed) {
  mixer->SetInputWeight(
      ToInt(input), Math::Lerp(mixer->GetInputWeight(ToInt(input)), weight, speed * Time::Delta()));
}

void MindHandAnimator::TickSnap(float trigger) {
  constexpr float kChargePower = 2.5f;
  constexpr float kChargeSpeed = 6.0f;
  constexpr float kRelaxSpeed = 12.0f;

  if (!hasSnapped && !isSnapFinishing) {
    if (trigger < snapFinishThreshold) {
      // The power makes the charge rise early in the squeeze. With a threshold of 0.9, a trigger
      // of 0.45 leaves a slack of 0.5 to the power 2.5, about 0.18, and so aims for about 0.55 of
      // the possible 0.67.
      const float slack =
          Math::Pow(1.0f - Math::Clamp01(trigger / snapFinishThreshold), kChargePower);
      snapStateEased = Math::Lerp(snapStateEased, (1.0f - slack) * kFullCharge,
                                  (trigger > 0.0f ? kChargeSpeed : kRelaxSpeed) * Time::Delta());
      return ShowSnap(snapStateEased);
    }
    FireSnap(trigger);
  }
  // FireSnap has just set this flag when the threshold is crossed, so the first step of the finish
  // shows in that same frame.
  if (isSnapFinishing) FinishSnap(trigger);
}

void MindHandAnimator::FireSnap(float trigger) {
  // The charge moves into the finish and is zeroed here, or Animate would not see the pose as
  // ended later on.
  const float charge = std::exchange(snapStateEased, 0.0f);
  isReSnapping = false;
  isSnapFinishing = true;
  snapFinishStartTriggerT = minPostSnapTrigger = trigger;
  snapFinishStartSnapT = pFinishingSnapT = charge;
  // A charge of 2/3 gives 0, 1/2 gives 0.5 and 1/3 gives 1. The charge trails the trigger, so a
  // sudden squeeze fires with a low charge and a high value here.
  snapFinishStrengthInterp = Math::InverseLerp(kFullCharge, kSnapPoseReached, charge);
  snapFinishStartTime = Time::Now();
  // Content is tuned to a full charge taking the duration and the curve that are called weak.
  snapFinishDur = Math::Lerp(GrabToolValues::weakSnapFinishDur, GrabToolValues::strongSnapFinishDur,
                             snapFinishStrengthInterp);
}

// Starts the snap over when the trigger has dipped and risen again during the finish. With the
// default deltas, a snap fired at 0.9 needs a dip below 0.825; if the lowest point was 0.8, a rise
// above 0.9 then fires.
void MindHandAnimator::CheckResnap(float trigger) {
  minPostSnapTrigger = Math::Min(minPostSnapTrigger, trigger);
  const bool hasEasedOff = snapFinishStartTriggerT - minPostSnapTrigger > resnapUnlockTriggerDelta;
  const bool isSqueezedAgain = trigger - minPostSnapTrigger > resnapTriggerDelta;
  if (!hasSnapped || !hasEasedOff || !isSqueezedAgain) return;

  // Must be computed before the duration and start time are overwritten below, as it measures
  // against the previous snap. Halfway through that snap and its hold, lateness is 0.5 and its
  // square 0.25, so the new duration stays close to the quick one.
  const float lateness = Math::InverseLerp(0.0f, snapFinishDur + GrabToolValues::postSnapHoldDur,
                                           Time::Now() - snapFinishStartTime);
  snapFinishStrengthInterp = lateness * lateness;
  snapFinishDur = Math::Lerp(GrabToolValues::quickResnapDur, GrabToolValues::slowResnapDur,
                             snapFinishStrengthInterp);
  snapFinishStartTime = Time::Now();
  // Starting from the value now on show keeps the fingers from jumping.
  snapFinishStartSnapT = pFinishingSnapT;
  snapFinishStartTriggerT = minPostSnapTrigger = trigger;
  // Lets FinishSnap call OnSnap once more for the new snap.
  hasSnapped = false;
  isReSnapping = true;
}

void MindHandAnimator::FinishSnap(float trigger) {
  CheckResnap(trigger);
  const float elapsed = Time::Now() - snapFinishStartTime;
  // Once the motion and its hold are over, a trigger that is still held keeps the finish alive.
  // That leaves room for another snap without a full release, and ends the finish as soon as the
  // trigger is let go.
  if (elapsed > snapFinishDur + GrabToolValues::postSnapHoldDur) {
    isSnapFinishing = trigger > kPressed;
  }

  const float progress = Math::InverseLerp(0.0f, snapFinishDur, elapsed);
  if (isReSnapping) {
    // The fingers first wind back, and then fire again.
    constexpr float kWindUpShare = 0.2f;
    // An eased value of 0.1 is halfway back to the wound-up position, and 0.6 is halfway from
    // there to 1. An early repeat winds back to 2/3, the latest one to 1/3.
    const float eased = GrabToolValues::resnapFinishCurve.Evaluate(progress);
    const float woundUp = Math::Lerp(kFullCharge, kSnapPoseReached, snapFinishStrengthInterp);
    pFinishingSnapT = eased < kWindUpShare
                          ? Math::Lerp(snapFinishStartSnapT, woundUp, eased / kWindUpShare)
                          : Math::Lerp(woundUp, 1.0f, Math::InverseLerp(kWindUpShare, 1.0f, eased));
  } else {
    const float eased = Math::Lerp(GrabToolValues::weakSnapFinishCurve.Evaluate(progress),
                                   GrabToolValues::strongSnapFinishCurve.Evaluate(progress),
                                   snapFinishStrengthInterp);
    pFinishingSnapT = Math::Lerp(snapFinishStartSnapT, 1.0f, eased);
  }
  // The effects come on the first frame of the motion, and the exchange keeps later frames from
  // repeating them.
  if (!std::exchange(hasSnapped, true)) OnSnap(isReSnapping);
  ShowSnap(pFinishingSnapT);
}

// Splits the one snap value into a weight and a clip time. At 1/6 the snap and idle inputs share
// the hand equally; at 2/3 the snap has full weight and its clip stands at the middle.
void MindHandAnimator::ShowSnap(float value) {
  snapClipPlayable->SetTime(Math::InverseLerp(kSnapPoseReached, 1.0f, value) * snapClipLength);
  const float weight = Math::Clamp01(value / kSnapPoseReached);
  mixer->SetInputWeight(ToInt(HandPose::snap), weight);
  mixer->SetInputWeight(ToInt(HandPose::idle), 1.0f - weight);
}

void MindHandAnimator::OnSnap(bool wasResnap) {
  // A fully charged snap gives 1, one fired at a charge of 1/3 gives 0.5, and a repeat gets half
  // of its value. Haptics and particles share the result.
  const float strength =
      (wasResnap ? 0.5f : 1.0f) * Math::Lerp(1.0f, 0.5f, snapFinishStrengthInterp);
  VPInput::TriggerHaptic(strength, parent->handSide, HapticsPriority::ToolAdd);
  VPParticleManager::PlayParticle(this, ParticleTypes::Snap, dummySnapTransform->GetPosition(),
                                  dummySnapTransform->GetRotation(),
                                  VPGlobals::GetPlayer()->GetCurrentSpace(), 1.0f, strength);
  snapSFX->PlayEvent(parent->GetTransform());
}

// Leaves the pose and the mixer weights alone; later ticks settle those.
void MindHandAnimator::ClearSnapData() {
  hasSnapped = false;
  isSnapFinishing = false;
  snapStateEased = 0.0f;
}

void MindHandAnimator::HideInHeldObject() {
  constexpr float kEaseSpeed = 12.0f;
  constexpr float kMinSpeed = 2.0f;
  const bool hidden = parent->IsGrabbing() || parent->isInGoo;
  const float target = hidden ? 0.0f : 1.0f;
  // The easing alone would only creep up on the target, so MoveTowards adds a steady step that
  // lets it arrive. Going from 1 to 0 with a frame of 0.01 s, Lerp gives 0.88 and the step makes
  // it 0.86.
  const float t = Math::MoveTowards(Math::Lerp(currentT, target, kEaseSpeed * Time::Delta()),
                                    target, kMinSpeed * Time::Delta());
  if (Math::Approximately(t, currentT)) return;
  // Follows the goal, not the progress: the mesh disappears on the first frame of a grab, and on
  // release it may reappear while it is still moving back.
  grabHidden = hidden;
  ShowGrabHide(t);
}

// Sets currentT to its goal, so the next Tick finds nothing left to ease as long as the hand still
// holds something.
void MindHandAnimator::SetGrabbedInstantly() {
  grabHidden = true;
  ShowGrabHide(0.0f);
}

void MindHandAnimator::ShowGrabHide(float t) {
  constexpr float kHeldScale = 0.5f;
  RefreshVisibility();
  const Transform& hand = *parent->GetTransform();
  // Reads just the x of both scales, so it relies on them being uniform.
  const Vec3 restOffset =
      hand.GetRotation() * startMeshRootLocalPos * (startScale.x * hand.GetLossyScale().x);
  const Vec3 onObject = meshRoot->GetParent()->InverseTransformPoint(
      parent->GetHeldObjectAnchor().position - restOffset);
  meshRoot->SetLocalPosition(Lerp(onObject, startMeshRootLocalPos, t));
  meshRoot->SetLocalScale(Lerp(startScale * kHeldScale, startScale, t));
  currentT = t;
}

void MindHandAnimator::SetMeshByBiteState(bool bitten) {
  renderer->SetMesh(bitten ? bittenFingerHandMesh : intactHandMesh);
}

void MindHandAnimator::HandleMXRModeChange(bool enable) {
  mxrHidden = enable;
  RefreshVisibility();
}

void MindHandAnimator::OnPlatformPauseChange(bool paused) {
  menuHidden = paused;
  RefreshVisibility();
}

// The three reasons share one entry in the list, this animator, so the end of one does not show
// the hand while another still holds.
void MindHandAnimator::RefreshVisibility() {
  if (grabHidden || menuHidden || mxrHidden) {
    AddVisibilityRestricter(this);
  } else {
    RemoveVisibilityRestricter(this);
  }
}

void MindHandAnimator::AddVisibilityRestricter(Ref<Object> restricter) {
  // Adding twice counts once, so a single removal is enough.
  if (std::ranges::count(visibilityRestricters, restricter) > 0) return;
  visibilityRestricters.push_back(restricter);
  if (visibilityRestricters.size() == 1) renderer->GetSceneObject()->SetActive(false);
}

void MindHandAnimator::RemoveVisibilityRestricter(Ref<Object> restricter) {
  const bool wasListed = std::erase(visibilityRestricters, restricter) > 0;
  // An object that was not listed cannot show the hand, and neither can one of several that still
  // restrict it.
  if (wasListed && visibilityRestricters.empty() && renderer) {
    renderer->GetSceneObject()->SetActive(true);
  }
}

}  // namespace vp
