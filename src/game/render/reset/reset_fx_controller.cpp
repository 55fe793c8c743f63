/*
 * Plays a reset as one long routine: wipe out, the caller's first work, the tunnel flight, the
 * caller's second work, wipe in. The tweens call step functions that turn 0..1 into shader values,
 * time scale, muffling and exposure. The tunnel is a single mesh made on waking, whose rings are
 * reshaped and whose pose is set again as it flies. Camera and shader settings changed at the
 * start are put back at the end, so the routine has to run to its last line.
 */
#include "game/render/reset/reset_fx_controller.h"

#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/audio/vp_audio_manager.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

VP_DESCRIBE(ResetFXController, Component) {
  VP_FIELDS(ResetOutDur, ResetOutAnimCurve, StopTimeCurve, AudioModStartCurve);
  VP_FIELDS(ResetInDur, ResetInTunnelBoost, ResetInAnimCurve, FadeFromWhiteCurve, BlowOutCurve,
            ResumeAudioCurve);
  VP_FIELDS(MinReloadPauseDur, ReloadDur, StartDistance, LoadProgressCurve, ScaleCurve,
            PositionCurve);
  VP_FIELDS(RoroTubeLength, WhiteLengthRatio, RoroTubeRad, WhiteRadRatio, RoroTubeNRadialSubdivs,
            generatedGeoRoot);
  VP_FIELDS(MinLowPassCutoff, MinPitchMult, OnDeathAudio, OnRoroLoadAudio, OnRespawnAudio,
            OnDeathAudioNoImpact);
  VP_READOUT("IsAnimating", self.IsAnimating());
}

namespace {

const PropertyId kResetAmt("_ResetAmt");
const PropertyId kResetTunnelBoost("_ResetTunnelBoost");
const PropertyId kBlackOut("_BlackOut");
constexpr const char* kResetKeyword = "RESET";
constexpr const char* kPostProcessName = "EnvPostProcess";

// The far end of the tube starts at StartDistance plus its length, which has to lie within this to
// be drawn.
constexpr float kTunnelFarClip = 3000.0f;
constexpr float kOpenLowPassCutoff = 22000.0f;  // Hz
/// How far behind the camera the white ring comes to rest.
constexpr float kTunnelOvershoot = 2.0f;

/// A dark ring, a white ring, and the tip that closes the white one off. The rings start shut.
MeshData MakeTube(int subdivisions, float length) {
  MeshData tube;
  // The dark ring comes first, then the white ring, then the tip. Five subdivisions give indices 0
  // to 4, 5 to 9 and 10.
  const int tip = 2 * subdivisions;
  tube.positions.resize(tip + 1);
  tube.positions[tip].z = length * 0.5f;
  tube.colors.assign(subdivisions, Color::Black());
  tube.colors.resize(tip + 1, Color::White());
  std::vector<int>& indices = tube.submeshes.emplace_back().indices;
  // No strip joins the last point to the first. At full progress OpenRings puts both in the same
  // place, which closes the seam.
  for (int dark = 0; dark + 1 < subdivisions; ++dark) {
    const int white = dark + subdivisions;
    indices.insert(indices.end(), {dark, white, white + 1, dark, white + 1, dark + 1});
    indices.insert(indices.end(), {white, tip, white + 1});
  }
  return tube;
}

}  // namespace

void ResetFXController::WhenWoken() {
  // OpenRings divides by this number less one.
  if (RoroTubeNRadialSubdivs < 2) Fail("RoroTubeNRadialSubdivs must be at least 2");
  dynMesh = Create<Mesh>(MakeTube(RoroTubeNRadialSubdivs, RoroTubeLength));
  generatedGeoRoot->FindComponent<MeshRenderer>()->SetMesh(dynMesh);
  generatedGeoRoot->SetActive(false);
}

// The mesh was created here, so it is destroyed here.
void ResetFXController::WhenDestroyed() { Destroy(dynMesh); }

void ResetFXController::PlayAll(const std::vector<Ref<VPAudioEvent>>& sounds) {
  for (Ref<VPAudioEvent> sound : sounds) sound->PlayOnSelf();
}

void ResetFXController::ResetTransition(Work atFullCover, Work afterTunnel) {
  GlobalCoroutineContainer::AddThread(C_Transition(std::move(atFullCover), std::move(afterTunnel)),
                                      this);
}

Routine ResetFXController::C_Transition(Work atFullCover, Work afterTunnel) {
  isAnimating = true;
  // Reads BlowOutAmount whenever it is called, so it follows the tween. An amount of 0 leaves the
  // exposure as it was.
  const auto blowOut = [this](EnvironmentProperties& inside, EnvironmentProperties& outside) {
    inside.AdjustExposure(1.0f + BlowOutAmount);
    outside.AdjustExposure(1.0f + BlowOutAmount);
  };
  VPRoomManager::GetInstance()->AddPostProcessToStack(*this, kPostProcessName, blowOut,
                                                      EnvPostProcessOrder);
  const Ref<Camera> camera = VPCameraAccess::GetMainCamera();
  const Color clearColor = VPCameraAccess::Get().GetClearColor();
  const float farClip = std::exchange(camera->farClip, kTunnelFarClip);
  ShaderGlobals::Get().SetKeyword(kResetKeyword, true);
  ShaderGlobals::Get().SetFloat("_CamFarClip", kTunnelFarClip - 1.0f);
  PlayAll(OnDeathAudio);
  VPCameraAccess::Get().SetClearColor(Color::Black());
  co_yield Tween(&ResetFXController::ResetOutFunc, ResetOutDur);

  // Real time, as the world's time may stand still by now. With a pause of 0.25 seconds, work that
  // took 0.1 is followed by a wait of 0.15, and work that took longer by none.
  const float coveredAt = Time::RealNow();
  co_yield C_Do(std::move(atFullCover));
  if (const float rest = MinReloadPauseDur - (Time::RealNow() - coveredAt); rest > 0.0f) {
    co_yield GlobalCoroutineContainer::SafeWaitForSecondsRealtime(rest, this);
  }
  co_yield C_Tunnel();
  co_yield C_Do(std::move(afterTunnel));

  PlayAll(OnRespawnAudio);
  // ResetInFunc does not touch the time scale that ResetOutFunc lowered, so it is restored here.
  VPTimeInfo::SetTimeScale(1.0f);
  co_yield Tween(&ResetFXController::ResetInFunc, ResetInDur);

  ShaderGlobals::Get().SetKeyword(kResetKeyword, false);
  VPCameraAccess::Get().SetClearColor(clearColor);
  // The camera may have gone with its scene during the work.
  if (camera) camera->farClip = farClip;
  isAnimating = false;
  VPRoomManager::GetInstance()->RemovePostProcessFromStack(*this, kPostProcessName);
}

// Work that fails must not leave the world stopped and dark.
Routine ResetFXController::C_Do(Work work) {
  try {
    // The callback runs first. If it throws, the routine is skipped and the transition goes on.
    if (work.callback) work.callback();
    if (work.routine) co_yield std::move(work.routine);
  } catch (...) {
    LogException(this, "reset work");
  }
}

Routine ResetFXController::C_Tunnel() {
  // Makes RoroLoadingFunc take the camera and its starting pose anew for this flight.
  loadingCam = nullptr;
  // Called directly because RoroLoadingFunc skips a progress equal to the last one. On a first
  // flight that begins at 0, the rings would otherwise never get their places along the tube.
  OpenRings(LoadProgressCurve.Evaluate(0.0f));
  // Poses the tube before it is shown, so that it does not appear where the last flight ended.
  RoroLoadingFunc(0.0f);
  generatedGeoRoot->SetActive(true);
  PlayAll(OnRoroLoadAudio);
  co_yield Tween(&ResetFXController::RoroLoadingFunc, ReloadDur);

  // White takes over the background before the tube goes, and ResetInFunc then fades from this
  // same white.
  VPCameraAccess::Get().SetClearColor(Color::White());
  ShaderGlobals::Get().SetColor("_BlackOutColor", Color::White());
  generatedGeoRoot->SetActive(false);
}

RoutineHandle ResetFXController::Tween(void (ResetFXController::*step)(float), float duration) {
  // Runs in real time, since ResetOutFunc slows the very clock that a scaled tween would wait on.
  return ZoExtensions::zoTweenRealtime(
      this, [this, step](float t) { (this->*step)(t); }, duration, 0.0f, /*pauseFriendly=*/true);
}

void ResetFXController::SetAudioModAmount(float amount) {
  audioMod = amount;
  VPGlobals::I->audioManager->SetLowpassFilter(
      Math::Lerp(kOpenLowPassCutoff, MinLowPassCutoff, amount));
}

void ResetFXController::ResetOutFunc(float t) {
  ResetAmount = ResetOutAnimCurve.Evaluate(t);
  BlowOutAmount = 0.0f;
  SetAudioModAmount(AudioModStartCurve.Evaluate(t));
  // A curve value of 0.75 leaves a quarter of normal speed. The clamp keeps an overshooting curve
  // from giving a negative scale.
  VPTimeInfo::SetTimeScale(1.0f - Math::Clamp01(StopTimeCurve.Evaluate(t)));
  ShaderGlobals::Get().SetFloat(kResetTunnelBoost, ResetAmount * 0.5f);
  ShaderGlobals::Get().SetFloat(kResetAmt, ResetAmount);
  ShaderGlobals::Get().SetFloat(kBlackOut, 0.0f);
}

void ResetFXController::ResetInFunc(float t) {
  // The way back: as the curve climbs from 0 to 1, the wipe falls from 1 to 0. Exposure, muffling
  // and white fade likewise.
  ResetAmount = 1.0f - ResetInAnimCurve.Evaluate(t);
  BlowOutAmount = 1.0f - BlowOutCurve.Evaluate(t);
  SetAudioModAmount(1.0f - ResumeAudioCurve.Evaluate(t));
  ShaderGlobals::Get().SetFloat(kResetTunnelBoost, ResetInTunnelBoost);
  ShaderGlobals::Get().SetFloat(kResetAmt, ResetAmount);
  ShaderGlobals::Get().SetFloat(kBlackOut, 1.0f - FadeFromWhiteCurve.Evaluate(t));
}

void ResetFXController::RoroLoadingFunc(float t) {
  const float progress = LoadProgressCurve.Evaluate(t);
  // The mesh is edited only when the progress has changed.
  if (progress != lastLoadProg) OpenRings(progress);

  // A change of scenes may replace the player, camera and all, while the tunnel flies.
  if (!loadingCam) {
    const Ref<Camera> camera = VPCameraAccess::GetMainCamera();
    // Without a camera the tube keeps its last pose, and the next step tries again.
    if (!camera) return;
    loadingCam = camera->GetTransform();
    loadingCamStart = *loadingCam;
  }
  // Size and distance both follow the camera's scale, so the tunnel looks alike to a scaled
  // player.
  const Vec3 cameraScale = loadingCam->GetLossyScale();
  const float width = ScaleCurve.Evaluate(t);
  Transform& tube = *generatedGeoRoot->GetTransform();
  tube.SetLocalScale(Scale({width, width, 1.0f}, cameraScale));

  const float approach = PositionCurve.Evaluate(t);
  // The path starts from the camera's first pose and ends at its present one, so turns of the head
  // count more and more as the tube nears.
  const Vec3 eye = Lerp(loadingCamStart.position, loadingCam->GetPosition(), approach);
  const Vec3 ahead =
      Slerp(loadingCamStart.rotation, loadingCam->GetRotation(), approach) * Vec3::Forward();
  // The distance to the tube's middle. With a length of 100, a white ratio of 0.25 and a start of
  // 1000, it runs from 1050, the dark ring being 1000 ahead, to -27. The white ring is then 2
  // behind the eye and the tip 23 ahead, so white surrounds the view.
  const float distance = Math::Lerp(StartDistance + RoroTubeLength * 0.5f,
                                    -(GetWhiteRingZ() + kTunnelOvershoot), approach);
  tube.SetPose(eye + Scale(ahead * distance, cameraScale), Quat::LookRotation(ahead));
}

void ResetFXController::OpenRings(float progress) {
  lastLoadProg = progress;
  std::vector<Vec3>& dynVerts = dynMesh->Edit().positions;
  const int count = RoroTubeNRadialSubdivs;
  for (int i = 0; i < count; ++i) {
    // Five points at full progress lie at 0, 90, 180, 270 and 360 degrees, and at half progress
    // they span 0 to 180. At 0 they all meet, and the tube has no surface. The tip is left where
    // MakeTube put it, so RoroTubeLength must not change after waking.
    const float angle = progress * i / (count - 1) * 2.0f * Math::kPi;
    const Vec2 rim = Vec2(std::cos(angle), std::sin(angle)) * RoroTubeRad;
    dynVerts.at(i) = Vec3(rim, -RoroTubeLength * 0.5f);
    dynVerts.at(count + i) = Vec3(rim * WhiteRadRatio, GetWhiteRingZ());
  }
}

float ResetFXController::GetWhiteRingZ() const {
  // The ratio is measured back from the tip: a length of 100 and a ratio of 0.25 give 25, with the
  // tip at 50.
  return RoroTubeLength * (0.5f - WhiteLengthRatio);
}

}  // namespace vp
