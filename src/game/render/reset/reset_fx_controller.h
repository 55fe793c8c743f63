#pragma once

#include "engine/math/curve.h"
#include "engine/scene/scene_object.h"
#include "game/core/math/vp_transform.h"

namespace vp {

class Mesh;
class VPAudioEvent;

/// The transition that covers a reset: time slows to a stop and the world wipes out, a tunnel of
/// light flies at the camera, and the world comes back from white. It runs in unscaled time.
class ResetFXController final : public Component {
 public:
  /// What the caller does while the world cannot be seen. Either half may be absent.
  struct Work {
    std::function<void()> callback;
    Routine routine;
  };

  static constexpr int EnvPostProcessOrder = 999;

  // Durations are in seconds, and curves run over 0..1.
  float ResetOutDur = 0.0f;
  Curve ResetOutAnimCurve;
  float ResetInDur = 0.0f;
  Curve ResetInAnimCurve;
  float ResetInTunnelBoost = 10.0f;
  /// The pitch of sounds at time scale 0.
  float MinPitchMult = 0.0f;
  std::vector<Ref<VPAudioEvent>> OnRespawnAudio;
  /// For others to play.
  std::vector<Ref<VPAudioEvent>> OnDeathAudioNoImpact;

  /// A second call while one runs starts a second transition beside it.
  void ResetTransition(Work atFullCover = {}, Work afterTunnel = {});
  bool IsAnimating() const { return isAnimating; }
  /// From 0, clear, to 1, fully muffled.
  void SetAudioModAmount(float amount);

  static void PlayAll(const std::vector<Ref<VPAudioEvent>>& sounds);

 private:
  VP_DESCRIBED(ResetFXController);

  void WhenWoken() override;
  void WhenDestroyed() override;

  Routine C_Transition(Work atFullCover, Work afterTunnel);
  Routine C_Do(Work work);
  Routine C_Tunnel();
  RoutineHandle Tween(void (ResetFXController::*step)(float), float duration);
  void ResetOutFunc(float t);
  void ResetInFunc(float t);
  void RoroLoadingFunc(float t);
  void OpenRings(float progress);
  float GetWhiteRingZ() const;

  Curve StopTimeCurve;
  Curve AudioModStartCurve;
  Curve FadeFromWhiteCurve;
  Curve BlowOutCurve;
  Curve ResumeAudioCurve;
  float MinLowPassCutoff = 0.0f;  // Hz
  std::vector<Ref<VPAudioEvent>> OnDeathAudio;
  std::vector<Ref<VPAudioEvent>> OnRoroLoadAudio;

  float MinReloadPauseDur = 0.25f;
  float ReloadDur = 4.0f;
  float StartDistance = 1000.0f;
  Curve LoadProgressCurve;
  Curve ScaleCurve;
  Curve PositionCurve;
  float RoroTubeLength = 0.0f;
  float RoroTubeRad = 0.0f;
  float WhiteLengthRatio = 0.0f;
  float WhiteRadRatio = 0.0f;
  int RoroTubeNRadialSubdivs = 2;
  Ref<SceneObject> generatedGeoRoot;  // has the tube's mesh renderer

  Ref<Mesh> dynMesh;
  bool isAnimating = false;
  float ResetAmount = 0.0f;
  float BlowOutAmount = 0.0f;
  float audioMod = 0.0f;  // 0 clear, 1 fully muffled
  float lastLoadProg = 0.0f;
  Ref<Transform> loadingCam;
  VPTransform loadingCamStart;
};

}  // namespace vp
