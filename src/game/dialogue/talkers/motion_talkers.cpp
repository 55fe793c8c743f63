/*
 * Poses transforms from a voice's loudness. The talkers share one pattern: the start records a
 * rest pose and goals, and each frame blends between them by the scaled loudness, writing the
 * result over the old pose so that errors do not pile up. Some write in `AfterFrame`, so that
 * their pose lands after the frame's animation, and two let a flag choose the moment. The base
 * movement talker also asks whether its character is speaking, and the cup switches steam on and
 * off as the loudness crosses a threshold.
 */
#include "game/dialogue/talkers/motion_talkers.h"

#include "engine/render/particles/particle_system.h"
#include "game/dialogue/talkers/loudness_readers.h"
#include "game/dialogue/talkers/talker_support.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/body/vp_npc.h"

namespace vp {
namespace {

constexpr float kLatteGain = 10.0f;

}  // namespace

VP_DESCRIBE(VPTalkBaseMovement, Component) {
  VP_FIELDS(loudness, sdLoudness, sdNPC, objectToAnimate, movementAnim, directionPosMovement,
            rotationAnim, startRotation, endRotation, uniformScaleAnim, scaleAmmount, stretchAnim,
            stretchGoal, movementMultiplied);
}

void VPTalkBaseMovement::WhenStarted() {
  if (objectToAnimate) {
    startLocalPos = objectToAnimate->GetLocalPosition();
    endLocalPos = startLocalPos + directionPosMovement;
  }
  startScale = GetTransform()->GetLocalScale();
  // A stretch goal is an absolute scale, while a uniform one is added to the start: a start of 1
  // with the default 1.5 ends at 2.5. When both flags are set, the stretch wins.
  endScale = stretchAnim ? stretchGoal * scaleAmmount : startScale + Vec3::Splat(scaleAmmount);
}

void VPTalkBaseMovement::EveryFrame() {
  if (rotationAnim) TalkRotation();
  if (movementAnim) MoveAnimation();
  if (uniformScaleAnim || stretchAnim) ScaleTalkAnimation();
}

bool VPTalkBaseMovement::IsSpeaking() const { return sdNPC->dialogueSource->IsPlaying(); }

float VPTalkBaseMovement::GetAmount() const {
  // A blend by 0 is the rest pose, so silence snaps movement and scale back without a case of
  // their own.
  if (!IsSpeaking()) return 0.0f;
  return (loudness ? loudness->GetFilteredLoudness() : sdLoudness->GetLoudness()) *
         movementMultiplied;
}

// Unlike the position and scale goals, the two rotations are read again each frame, in world
// space, so goals that move are followed. A filtered loudness that is not a number gives way to
// `sdLoudness` here, where the other animations skip the frame.
void VPTalkBaseMovement::TalkRotation() {
  if (!IsSpeaking()) {
    objectToAnimate->SetRotation(startRotation->GetRotation());
  } else if (loudness) {
    float amount = GetAmount();
    if (std::isnan(amount)) amount = sdLoudness->GetLoudness() * movementMultiplied;
    objectToAnimate->SetRotation(
        Lerp(startRotation->GetRotation(), endRotation->GetRotation(), amount));
  }
}

void VPTalkBaseMovement::MoveAnimation() {
  const float amount = GetAmount();
  // Blending by a value that is not a number would spoil every coordinate; skipping it leaves the
  // last good position.
  if (!std::isnan(amount))
    objectToAnimate->SetLocalPosition(Lerp(startLocalPos, endLocalPos, amount));
}

void VPTalkBaseMovement::ScaleTalkAnimation() {
  const float amount = GetAmount();
  if (!std::isnan(amount)) objectToAnimate->SetLocalScale(Lerp(startScale, endScale, amount));
}

VP_DESCRIBE(LocalRotationTalker, Component) {
  VP_FIELDS(_root, _quietLocalRotation, _loudLocalRotation);
  VP_OPERATIONS(SetQuietRotation, SetLoudRotation);
}

VP_DESCRIBE(MultiRotationTalker::RotationObject) {
  VP_FIELDS(_rotationRoot, _openGoal, _closedGoal, loudnessMultipler);
}

VP_DESCRIBE(MultiRotationTalker, Component) {
  VP_FIELDS(_loudness, _useFilteredLoudness, _rotationObjs);
}

void MultiRotationTalker::WhenStarted() {
  // Taken by reference, because the rotations are stored in the element itself. They are local, so
  // a goal matches its jaw only if their parents are turned alike.
  for (RotationObject& jaw : _rotationObjs) {
    jaw.open = jaw._openGoal->GetLocalRotation();
    jaw.closed = jaw._closedGoal->GetLocalRotation();
  }
}

void MultiRotationTalker::AfterFrame() {
  _lerp = Talkers::Read(_loudness, _useFilteredLoudness);
  for (const RotationObject& jaw : _rotationObjs) {
    // With a multiplier of 1.5, a loudness of 0.5 opens this jaw three quarters of the way.
    jaw._rotationRoot->SetLocalRotation(Lerp(jaw.closed, jaw.open, jaw.loudnessMultipler * _lerp));
  }
}

VP_DESCRIBE(SimplePositionTalker, Component) {
  VP_FIELDS(_loudness, UseFilteredLoudness, positionRoot, _openGoal, _closedGoal);
}

void SimplePositionTalker::WhenStarted() {
  open = _openGoal->GetLocalPosition();
  closed = _closedGoal->GetLocalPosition();
}

void SimplePositionTalker::EveryFrame() {
  positionRoot->SetLocalPosition(Lerp(open, closed, Talkers::Read(_loudness, UseFilteredLoudness)));
}

VP_DESCRIBE(SimpleRotationTalker, Component) {
  VP_FIELDS(_loudness, UseFilteredLoudness, _rotationRoot, _openGoal, _closedGoal,
            loudnessMultipler, TalkInLateUpdate);
  VP_OPERATIONS(ToggleTalking);
}

void SimpleRotationTalker::WhenStarted() {
  open = _openGoal->GetLocalRotation();
  closed = _closedGoal->GetLocalRotation();
}

void SimpleRotationTalker::EveryFrame() {
  // This test and its opposite in `AfterFrame` let one of the two through, so the jaw is posed
  // once a frame.
  if (!TalkInLateUpdate) Talk();
}

void SimpleRotationTalker::AfterFrame() {
  if (TalkInLateUpdate) Talk();
}

void SimpleRotationTalker::Talk() {
  const float amount = Talkers::Read(_loudness, UseFilteredLoudness) * loudnessMultipler;
  _rotationRoot->SetLocalRotation(Lerp(closed, open, amount));
}

VP_DESCRIBE(SimpleScaleBounceTalker, Component) {
  VP_FIELDS(_loudness, UseFilteredLoudness, _scaleRoot, _maxScaleAdj, _loudnessScale,
            useLateUpdate);
}

// The bounce multiplies this stored scale. Reading the live scale each frame instead would
// compound the growth.
void SimpleScaleBounceTalker::WhenStarted() { baseScale = _scaleRoot->GetLocalScale(); }

void SimpleScaleBounceTalker::EveryFrame() {
  if (!useLateUpdate) Talk();
}

void SimpleScaleBounceTalker::AfterFrame() {
  if (useLateUpdate) Talk();
}

void SimpleScaleBounceTalker::Talk() {
  const float amount = Talkers::Read(_loudness, UseFilteredLoudness) * _loudnessScale;
  _scaleRoot->SetLocalScale(Lerp(baseScale, baseScale * _maxScaleAdj, amount));
}

VP_DESCRIBE(SinusoidalTalker, Component) {
  VP_FIELDS(_loudness, UseFilteredLoudness, Root, loudnessScale, baselineMovementAmount, SineSpeed,
            minPosOffset, maxPosOffset, minRotOffset, maxRotOffset, minScaleOffset, maxScaleOffset);
}

void SinusoidalTalker::WhenStarted() {
  basePosition = Root->GetLocalPosition();
  baseRotation = Root->GetLocalRotation();
  baseScale = Root->GetLocalScale();
}

void SinusoidalTalker::EveryFrame() {
  const float level = Talkers::Read(_loudness, UseFilteredLoudness) * loudnessScale;
  // The level is both the target and the weight, so the sway grows slowly at first: a baseline of
  // 0.2 gives 0.2 at level 0, 0.35 at level 0.5 and 1 at level 1.
  const float amount = Math::Lerp(baselineMovementAmount, level, level);
  // Moves the sine from -1..1 to 0..1, so 0 is the least offset, 1 the greatest, and 0.5 lies
  // halfway.
  const float phase = Math::Sin(Time::Now() * SineSpeed) * 0.5f + 0.5f;
  const Quat turn = Slerp(Quat::Euler(minRotOffset), Quat::Euler(maxRotOffset), phase);
  Root->SetLocalPose(basePosition + Lerp(minPosOffset, maxPosOffset, phase) * amount,
                     baseRotation * Slerp(Quat::Identity(), turn, amount));
  // The offset is relative to the base: an amount of 0.5 and an offset of 0.2 give 1.1 times the
  // base scale, and an offset of 0 leaves it alone.
  Root->SetLocalScale(baseScale *
                      (amount * Math::Lerp(minScaleOffset, maxScaleOffset, phase) + 1.0f));
}

VP_DESCRIBE(SizeMediumLatteTalker, Component) {
  VP_FIELDS(_loudness, UseFilteredLoudness, _rotationRoot, _openGoal, _closedGoal,
            SteamParticleSystem, _steamThreshold, talkerEnabled);
  VP_OPERATIONS(ToggleTalker);
}

void SizeMediumLatteTalker::WhenStarted() {
  open = _openGoal->GetLocalRotation();
  closed = _closedGoal->GetLocalRotation();
}

void SizeMediumLatteTalker::AfterFrame() {
  // With this gain the lid is fully open from a loudness of 0.1, and the default steam threshold
  // of 0.75 is reached at 0.075.
  const float amount = Math::Clamp01(Talkers::Read(_loudness, UseFilteredLoudness) * kLatteGain);
  // Stores the new state and yields the old one, so `Play` and `Stop` are called only on a
  // crossing, not on every loud or quiet frame.
  const bool wasSteaming = std::exchange(aboveSteamThreshold, amount >= _steamThreshold);
  if (aboveSteamThreshold && !wasSteaming) SteamParticleSystem->Play();
  if (!aboveSteamThreshold && wasSteaming) SteamParticleSystem->Stop();
  _rotationRoot->SetLocalRotation(Lerp(closed, open, amount));
}

}  // namespace vp
