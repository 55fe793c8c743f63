/*
 * Turns the time since the whirlwind began into a rising height, and derives the band, the
 * catching of the mech and the world's tint from it. BeginWhirlwind starts the clock; each frame
 * then raises the band, eases the centre after the camera, tests the mech, and uploads the shader
 * values. The timed parts all go back to startTime, so a reset only moves that and the rest
 * follows. The tint is worked out in a callback on the room manager's post-process stack.
 * Disabling takes the callback off and gives up the material groups; enabling again restores both.
 */
#include "game/render/vortex/whirlwind_event_controller.h"

#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/dialogue/vp_global_event_router.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/environment/environment_properties.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/render/reset/reset_fx_controller.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/tasks/task_system.h"

namespace vp {
namespace {

constexpr char kPostProcessName[] = "Whirlwind";
constexpr float kEasyModeDurMult = 3.0f;
constexpr float kTintFadeInSeconds = 0.5f;

std::vector<Ref<Transform>> TransformsOf(const std::vector<Ref<SceneObject>>& objects) {
  std::vector<Ref<Transform>> transforms;
  for (Ref<SceneObject> object : objects) transforms.push_back(object->GetTransform());
  return transforms;
}

}  // namespace

VP_DESCRIBE(WhirlwindEventController, Component) {
  VP_FIELDS(EffectEnabled, CombinedRendererRoots, DynamicGeoRendererRoots, WhirlwindAxis,
            CenterPosLerpSpeed, LookOffsetLerpSpeed, CenterLookOffsetMag);
  VP_FIELDS(WhirlwindHeight, WhirlwindBandLength, WhirlwindOffset, WhirlwindSpread,
            VortexSpeedMultiplier, NoiseSpeedMultiplier, InnerRadius, OuterRadius, RadiusSizeBoost);
  VP_FIELDS(IgnoreDuration, KillsPlayer, StartHeight, EndHeight, Duration, HeightCurve,
            BandTrailDur, dataWindSFX);
  VP_FIELDS(ApplyEnvProps, WhirlStartProps, WhirlEndProps, ViewCurve, StartWarningHeightDelta,
            FullWarningHeightDelta, WarningCurve, EnvPostProcessOrder);
  VP_OPERATIONS(BeginWhirlwind, SetResetPercentage);
}

// Clears the playing state, so BeginWhirlwind has to come after this or it is undone.
void WhirlwindEventController::WhenStarted() {
  EffectEnabled = false;
  isPlaying = false;
  SetUpMaterialGroups();
  // Dot products with the axis are read as heights, which needs unit length: with an axis of
  // length 2, a point 10 up would count as 20. The cross axes are derived from the result.
  WhirlwindAxis = WhirlwindAxis.Normalized();
  across = VortexCrossAxes::Around(WhirlwindAxis);
}

void WhirlwindEventController::WhenEnabled() {
  // The first enable has nothing to restore, as WhenStarted makes the groups. Only a disable
  // before this one leaves work to do.
  if (!comingFromDisabled) return;
  comingFromDisabled = false;
  SetPostProcessActive(true);
  SetUpMaterialGroups();
}

void WhirlwindEventController::WhenDisabled() {
  SetPostProcessActive(false);
  // The field is emptied as the group goes back, because SetUpMaterialGroups takes a group that is
  // still held as a sign that nothing needs making. Neither isPlaying nor startTime changes, so
  // the rise resumes by the clock and not from where it was seen last.
  if (combinedGeoMatGroup) std::exchange(combinedGeoMatGroup, nullptr)->ReturnToPool();
  if (dynamicGeoMatGroup) std::exchange(dynamicGeoMatGroup, nullptr)->ReturnToPool();
  comingFromDisabled = true;
}

// Reached from both WhenStarted and WhenEnabled. Without the test, the second call would overwrite
// groups that had not been returned to the pool.
void WhirlwindEventController::SetUpMaterialGroups() {
  if (combinedGeoMatGroup) return;  // enabled again before it started
  // MakeGroup appends to this list for both groups, so it has to start empty or renderers would be
  // listed twice after each enable.
  allRenderers.clear();
  combinedGeoMatGroup = MakeGroup("CombinedWhirlwind", true, CombinedRendererRoots);
  dynamicGeoMatGroup = MakeGroup("DynamicWhirlwind", false, DynamicGeoRendererRoots);
}

std::shared_ptr<MaterialGroup> WhirlwindEventController::MakeGroup(
    std::string_view name, bool isCombined, const std::vector<Ref<SceneObject>>& roots) {
  std::shared_ptr<MaterialGroup> group = VPMaterialManager::GetNewMaterialGroup(name, false);
  // The roots of a missing group are not listed either; SyncFeature then leaves the effect alone,
  // since it needs both groups.
  if (!group) return nullptr;
  group->SetFloat("_CombinedWhirlwind", isCombined ? 1.0f : 0.0f);
  for (Ref<SceneObject> root : roots) {
    for (Ref<Renderer> renderer : root->FindAllInChildren<Renderer>()) {
      group->AddRenderer(renderer);
      allRenderers.push_back(renderer);
    }
  }
  return group;
}

void WhirlwindEventController::SetPostProcessActive(bool active) {
  // The flag is set by BeginWhirlwind and stays set, so enabling or disabling before the whirlwind
  // has begun does not touch the stack.
  if (!addedPostProcess || !ApplyEnvProps) return;
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  if (!rooms) return;
  if (active) {
    // The callback holds `this`, so the entry must come off the stack before the object goes;
    // WhenDisabled removes it by the same owner and name.
    rooms->AddPostProcessToStack(
        *this, kPostProcessName,
        [this](auto& inside, auto& outside) { EnvPostProcess(inside, outside); },
        EnvPostProcessOrder);
  } else {
    rooms->RemovePostProcessFromStack(*this, kPostProcessName);
  }
}

void WhirlwindEventController::BeginWhirlwind() {
  if (dataWindSFX) dataWindSFX->PlayOnSelf();
  TaskSystem::TaskWasCompleted(TaskSystem::AllTaksEnum::Climb_Climb, Time::Now());
  TaskSystem::AddTask(TaskSystem::AllTaksEnum::Climb_Climb_faster, Time::Now(), -1);
  // Only records the wish. SyncFeature switches the materials and the culling on the next frame.
  EffectEnabled = true;
  isPlaying = true;
  startTime = VPTimeInfo::Now();
  // Must precede the call below, which does nothing while this is false.
  addedPostProcess = true;
  SetPostProcessActive(true);
  VPSceneManager::AddResettable(this);
}

// Asked anew at each use, so a change of mode takes effect in the middle of a rise: with a
// Duration of 60, 30 seconds played are half of the way normally but a sixth in easy mode.
float WhirlwindEventController::DurMult() {
  return Duzu9000::i && Duzu9000::i->IsEasyMode() ? kEasyModeDurMult : 1.0f;
}

float WhirlwindEventController::GetSecondsPlayed() const { return VPTimeInfo::Now() - startTime; }

void WhirlwindEventController::SetResetPercentage(float resetToPercentage) {
  // Kept in seconds, by the mode at the time of the call: 0.25 of a 60 second rise is 15, or 45 in
  // easy mode. If this is not called, a reset goes back to the start.
  resetToSeconds = ActualDuration() * resetToPercentage;
}

// At time 100 with 15 seconds to keep, the start becomes 85, and the next frame finds 15 seconds
// played.
void WhirlwindEventController::DoReset() { startTime = VPTimeInfo::Now() - resetToSeconds; }

void WhirlwindEventController::EveryFrame() {
  if (isPlaying) {
    // Comes before CatchMech, which compares the mech with this frame's height. When the duration
    // is ignored, the mech is still caught at whatever height is set.
    if (!IgnoreDuration) RaiseBand();
    FollowCamera();
    CatchMech();
  }
  // This and the upload also run while nothing is playing, so switching EffectEnabled off takes
  // the effect away.
  SyncFeature();
  VortexShaderValues{.height = WhirlwindHeight,
                     .bandLength = WhirlwindBandLength,
                     .center = centerPos + centerLookOffset,
                     .spread = WhirlwindSpread,
                     .axis = WhirlwindAxis,
                     .across = across,
                     .offset = WhirlwindOffset,
                     .noiseSpeed = NoiseSpeedMultiplier,
                     .vortexSpeed = VortexSpeedMultiplier,
                     .innerRadius = InnerRadius,
                     .outerRadius = OuterRadius,
                     .radiusSizeBoost = RadiusSizeBoost,
                     .speedVariability = 1.0f,
                     .cameraNudge = 0.0f}
      .Upload();
}

// Reads one curve at two times, now and one trail duration earlier, and takes the gap as the band.
// With a linear curve, heights 0 to 100, a duration of 60 and a trail of 6, the top is at 50 after
// 30 seconds, the lower edge at 40 and the band is 10 long. From 66 seconds on both are at 100 and
// the band is 0. Duration must be above 0, as it divides.
void WhirlwindEventController::RaiseBand() {
  const auto riseAfter = [this](float seconds) {
    return HeightCurve.Evaluate(Math::Min(seconds / ActualDuration(), 1.0f));
  };
  const float played = GetSecondsPlayed();
  WhirlwindHeight = Math::Lerp(StartHeight, EndHeight, riseAfter(played));
  WhirlwindBandLength =
      WhirlwindHeight -
      Math::LerpUnclamped(StartHeight, EndHeight, riseAfter(played - ActualBandTrailDur()));
  if (dataWindSFX) dataWindSFX->GetTransform()->SetPosition(Vec3::Up() * WhirlwindHeight);
}

void WhirlwindEventController::FollowCamera() {
  const Transform& camera = *VPCameraAccess::Get().GetMainCameraTransform();
  // Dropping the part along the axis keeps the centre from shifting the height: with the axis up,
  // a camera at (3, 40, 5) gives (3, 0, 5).
  const Vec3 place = ProjectOnPlane(camera.GetPosition(), WhirlwindAxis);
  const Vec3 heading = ProjectOnPlane(camera.GetForward(), WhirlwindAxis).Normalized();
  // Covers a share of the remaining gap each frame, 2% for a frame of 0.02 seconds at speed 1, so
  // the centre trails the camera instead of snapping to it.
  centerPos = Lerp(centerPos, place, Time::Delta() * CenterPosLerpSpeed);
  centerLookOffset =
      Lerp(centerLookOffset, heading * CenterLookOffsetMag, Time::Delta() * LookOffsetLerpSpeed);
}

void WhirlwindEventController::CatchMech() const {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  // While the reset effect is animating, a mech still below the band must not ask for another
  // respawn every frame.
  if (!KillsPlayer || !mech || VPGlobals::I->resetFXController->IsAnimating()) return;
  if (Dot(mech->motionRoot->GetPosition(), WhirlwindAxis) < WhirlwindHeight) {
    VPGlobalEventRouter::Instance()->Respawn();
  }
}

void WhirlwindEventController::SyncFeature() {
  if (!combinedGeoMatGroup || !dynamicGeoMatGroup) return;
  // Reads the state from the group instead of a flag, so that groups made anew after a disable get
  // the feature back. It compares the whole feature set: another feature on the dynamic group
  // would make it look hidden.
  const bool isShown = dynamicGeoMatGroup->GetEnabledFeatures() == VPShaderFeatures::Whirlwind;
  if (isShown == EffectEnabled) return;
  combinedGeoMatGroup->SetShaderFeatures(VPShaderFeatures::Whirlwind, EffectEnabled);
  dynamicGeoMatGroup->SetShaderFeatures(VPShaderFeatures::Whirlwind, EffectEnabled);
  // The shader carries the geometry far from its bounds.
  for (Ref<Renderer> renderer : allRenderers) {
    if (renderer) StaticInteriorExtensions::SetFrustumCullingEnabled(renderer, !EffectEnabled);
  }
}

void WhirlwindEventController::EnvPostProcess(EnvironmentProperties& /*insideProps*/,
                                              EnvironmentProperties& outsideProps) {
  const VPRoomManager& rooms = *VPRoomManager::GetInstance();
  // 1 when looking straight down the axis, 0 when level; looking up gives a negative value, which
  // is clamped away below.
  const float lookDown = Dot(-WhirlwindAxis, rooms.GetCamForwardForSpace(VPSpaces::World));
  // How far the camera is above the band's top: 50 against 42 gives 8.
  const float lead = Dot(rooms.GetCamPosForSpace(VPSpaces::World), WhirlwindAxis) - WhirlwindHeight;
  const float fadeIn = Math::Clamp01(GetSecondsPlayed() / kTintFadeInSeconds);
  // With a start delta of 20 and a full delta of 5, a lead of 8 is 0.8 of the way into the
  // warning.
  WithinWarningEnvBlend = WarningCurve.Evaluate(
      Math::InverseLerp(StartWarningHeightDelta, FullWarningHeightDelta, lead));
  // Squaring makes the tint set in gently: 0.25 seconds in, the fade is 0.5 and the factor 0.25.
  // It is full from half a second on.
  LookingDownEnvBlend = ViewCurve.Evaluate(Math::Clamp01(lookDown)) * fadeIn * fadeIn;
  outsideProps.Blend(outsideProps, *WhirlStartProps, LookingDownEnvBlend);
  // Blended second, on top of the look-down tint, so nearness to the band has the last word.
  outsideProps.Blend(outsideProps, *WhirlEndProps, WithinWarningEnvBlend);
}

std::vector<Ref<Renderer>> WhirlwindEventController::GetRenderers(int /*group*/) {
  std::vector<Ref<Renderer>> renderers;
  for (Ref<Transform> root : GetIntactRoots()) {
    const auto below = root->FindAllInChildren<Renderer>(Search::IncludeInactive);
    renderers.insert(renderers.end(), below.begin(), below.end());
  }
  return renderers;
}

std::vector<VPFeatureCombination> WhirlwindEventController::GetFeatureCombinations(int /*group*/) {
  return {VPShaderVariantRequestHelper::BasicVariantRequest(VPShaderFeatures::Whirlwind)};
}

std::vector<Ref<Transform>> WhirlwindEventController::GetStaticDetachables() {
  return TransformsOf(CombinedRendererRoots);
}

std::vector<Ref<Transform>> WhirlwindEventController::GetDynamicDetachables() {
  return TransformsOf(DynamicGeoRendererRoots);
}

// GetRenderers is built on this list, so a root left out here is also missing from the renderers
// it reports.
std::vector<Ref<Transform>> WhirlwindEventController::GetIntactRoots() {
  std::vector<Ref<Transform>> roots = GetStaticDetachables();
  for (Ref<Transform> root : GetDynamicDetachables()) roots.push_back(root);
  return roots;
}

}  // namespace vp
