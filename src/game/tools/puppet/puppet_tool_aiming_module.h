#pragma once

#include "engine/math/curve.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/shell/input/vp_input.h"

namespace vp {

class PuppetBezierEar;
class PuppetTool;

/// The puppet's slingshot: pulling the stick back charges it and shows the shot's path, and letting
/// go fires.
class PuppetToolAimingModule final : public Component {
 public:
  enum class AimingState { Inactive = 0, Aiming = 1 };

  void Initialize(PuppetTool& owner);
  void DoUpdate(VPInput::Hand hand);
  AimingState GetState() const { return State; }
  /// Ends the aiming without a shot.
  void ApplyInactiveState();
  void OnUnequip() { ApplyInactiveState(); }
  void SetDashesActive(bool on);

 private:
  VP_DESCRIBED(PuppetToolAimingModule);

  void WhenWoken() override { SetDashesActive(false); }
  void ReadInput(VPInput::Hand hand);
  void Aim();
  void ShowFeedback();
  void ShowTrajectory(Vec3 velocity);
  void ResolvePlayerShot();

  std::vector<Ref<SceneObject>> dashes;  // all under one parent of their own
  std::vector<Ref<PuppetBezierEar>> bezierEars;
  // Content may set these two, but nothing reads them.
  float minBallisticPullDist = 0.025f;
  float maxBallisticPullDist = 0.05f;
  Curve chargeCurve;
  float chargeLerpMultiplier = 3.0f;
  float aimStartupDuration = 0.35f;
  float minDashDistFromPuppet = 0.2f;
  float dashSimPreviewTime = 0.35f;  // seconds of flight that the dashes cover
  Ref<VPAudioEvent> LoopSFX;
  Ref<VPAudioEvent> MisfireSFX;

  Ref<PuppetTool> puppetTool;
  AimingState State = AimingState::Inactive;
  float chargeT = 0.0f;
  float aimStartUpLerp = 0.0f;
  VPAudio::HeldEmitter aimLoopEmitter;
  bool shouldCancelInput = false;
  float inputAmt = 0.0f;
  float lastInputAmt = 0.0f;
  bool inputIsDown = false;
  bool lastInputIsDown = false;
};
VP_ENUM(PuppetToolAimingModule::AimingState, Inactive, Aiming);

}  // namespace vp
