/*
 * Moves a character's body by the loudness of its voice. The base class reads the level each
 * frame, decides whether there is still anything to animate, and calls the virtual `Talk`, which
 * by itself drives mouth and teeth. The full talker overrides it to record the level in a short
 * history first, from which foot and cane take their strength; beard and shell follow the present
 * level.
 */
#include "game/dialogue/talkers/daverud_talker.h"

#include "engine/animation/animator.h"
#include "engine/math/noise.h"
#include "game/dialogue/talkers/talker_support.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/render/materials/vp_material_manager_extensions.h"

namespace vp {
namespace {

const PropertyId emissivePropId("_Emissive");
constexpr NameHash caneLoudnessParmHash("LoudnessSpeedMult");
constexpr Vec3 kOpenMouthScale{1.1f, 1.2f, 1.0f};
/// The share of the foot's tilt that a quiet voice gives.
constexpr float kLeastFootTilt = 0.7f;

}  // namespace

VP_DESCRIBE(DaverudTimelineTalker, Component) {
  VP_FIELDS(loudness, mouthTrans, teethRenderer, maxLoudnessMemoryDuration, mouthFullyLitEmissive,
            mouthLerpMultiplier);
}

void DaverudTimelineTalker::WhenWoken() {
  teethMat = VPMaterialManagerExtensions::AssignMaterialInstance(teethRenderer);
  // The rest scale is kept because `Talk` multiplies it afresh each time; scaling the current
  // value would compound.
  baseMouthLocalScale = mouthTrans->GetLocalScale();
}

void DaverudTimelineTalker::EveryFrame() {
  const float level = loudness->lerpLoudness;
  if (level >= k_silenceThreshold) {
    lastNonsilentTimestamp = Time::Now();
  } else if (Time::Now() - lastNonsilentTimestamp >= maxLoudnessMemoryDuration) {
    // Silence does not stop the movement at once: `Talk` goes on with low levels for the whole
    // memory, so that the parts can settle and old samples run out.
    return;
  }
  Talk(level);
}

void DaverudTimelineTalker::Talk(float level) {
  // At a multiplier of 15 a level of 0.04 gives 0.6: the mouth is scaled by 1.06 across and 1.12
  // in height, and the teeth glow at 60 percent.
  const float amount = level * mouthLerpMultiplier;
  mouthTrans->SetLocalScale(Scale(baseMouthLocalScale, Lerp(Vec3::One(), kOpenMouthScale, amount)));
  VPMaterialManagerExtensions::SetSharedColor(teethMat, emissivePropId,
                                              mouthFullyLitEmissive * amount);
}

VP_DESCRIBE(DaverudTalker, DaverudTimelineTalker) {
  VP_FIELDS(beardTrans, beardFullyTiltedDegrees, beardLerpMultiplier, beardPerlinRange,
            beardPerlinScrollSpeed, debugFakeBeardLerp);
  VP_FIELDS(tappyFootTrans, maxFootTilt, footLerpMultiplier, footTapSpeedRange,
            footMaxLoudnessMemory, footLoudnessExponent);
  VP_FIELDS(bouncyShellTrans, shellBounceAmplitude, shellLerpMultiplier, shellPerlinSpeed);
  VP_FIELDS(caneAnimator, caneLerpMultiplier, caneGestureMultiplier, caneMaxLoudnessMemory);
}

void DaverudTalker::Talk(float level) {
  // Recorded before the parts move, so foot and cane already see this frame's level.
  loudnessHistory.push_back({Time::Now(), level});
  // Only the count is kept, as the erase below would invalidate the span. A foot or cane memory
  // longer than `maxLoudnessMemoryDuration` finds no more than that duration.
  const auto kept = std::ssize(Recall(maxLoudnessMemoryDuration));
  loudnessHistory.erase(loudnessHistory.begin(), loudnessHistory.end() - kept);

  DaverudTimelineTalker::Talk(level);
  WagBeard(level);
  TapFoot();
  BounceShell(level);
  WaveCane();
}

// A binary search, which relies on the samples being in order of time. The span holds until the
// history next changes.
std::span<const DaverudTalker::Sample> DaverudTalker::Recall(float seconds) const {
  const auto isTooOld = [&](const Sample& sample) { return Time::Now() - sample.time > seconds; };
  return {std::ranges::partition_point(loudnessHistory, isTooOld), loudnessHistory.end()};
}

void DaverudTalker::WagBeard(float level) {
  beardPerlinT += Time::Delta() * beardPerlinScrollSpeed;
  // Noise varies how far the beard tilts: at level 0.1 and multiplier 8, a wobble of 0.75 gives
  // 0.6 of the full 8 degrees, or 4.8.
  const float wobble = beardPerlinRange.Lerp(Noise::Perlin(beardPerlinT, 0.0f));
  const float amount = debugFakeBeardLerp ? 1.0f : level * beardLerpMultiplier;
  beardTrans->SetLocalEuler(
      {Math::Lerp(0.0f, beardFullyTiltedDegrees, amount * wobble), 0.0f, 0.0f});
}

// Uses the loudest recent sample, so the foot keeps its vigour through short gaps between words.
void DaverudTalker::TapFoot() {
  float peak = 0.0f;
  for (const Sample& sample : Recall(footMaxLoudnessMemory)) peak = std::max(peak, sample.loudness);
  // An exponent above 1 holds back quiet voices: at 1.5, 0.25 becomes 0.125, which is 1.5 taps a
  // second in a range of 1 to 5.
  const float vigour = Math::Pow(Math::Clamp01(peak * footLerpMultiplier), footLoudnessExponent);
  if (loudness->dialogueSource && loudness->dialogueSource->IsPlaying()) {
    // The tilt follows the absolute sine, which repeats every pi, so a speed of 1 is one tap a
    // second. While nothing plays the phase stands still.
    footTapSinTicker += footTapSpeedRange.Lerp(vigour) * Math::kPi * Time::Delta();
  }
  const float reach = maxFootTilt * Math::Lerp(kLeastFootTilt, 1.0f, vigour);
  tappyFootTrans->SetLocalEuler({reach * std::abs(Math::Sin(footTapSinTicker)), 0.0f, 0.0f});
}

void DaverudTalker::BounceShell(float level) {
  shellPerlinT += Time::Delta() * shellPerlinSpeed;
  const float reach = shellBounceAmplitude * std::min(1.0f, level * shellLerpMultiplier);
  bouncyShellTrans->SetLocalPosition(Vec3::Up() * reach * Noise::Perlin(shellPerlinT, 0.0f));
}

void DaverudTalker::WaveCane() {
  const std::span<const Sample> recent = Recall(caneMaxLoudnessMemory);
  float mean = 0.0f;
  // Each frame weighs the same, whatever its length. An empty span skips the loop, so nothing is
  // divided by zero.
  for (const Sample& sample : recent) mean += sample.loudness / static_cast<float>(recent.size());
  caneAnimator->SetFloat(caneLoudnessParmHash,
                         caneGestureMultiplier.Evaluate(Math::Clamp01(mean * caneLerpMultiplier)));
}

}  // namespace vp
