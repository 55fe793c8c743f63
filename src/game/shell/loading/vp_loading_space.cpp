/*
 * Shows a tunnel of whirling geometry while the game changes scenes, and takes it down afterwards.
 * EnterLoadingSpace picks a preset and starts a routine that switches the space on, centres the
 * camera and animates ResetAmount; ExitLoadingSpace starts the one that animates it back and
 * switches everything off. The routines only set state: EveryFrame uploads it to the materials and
 * shader globals while the root is active. _isInLoadingSpace spans the whole stay, from the
 * request to enter until the end of the exit routine.
 */
#include "game/shell/loading/vp_loading_space.h"

#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/spawn/vp_direct_spawn_point.h"
#include "game/render/environment/environment_properties.h"
#include "game/render/environment/environment_properties_controller.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/render/reset/reset_fx_controller.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/loading/loading_geo_generator.h"
#include "game/shell/loading/loading_space_transitions.h"
#include "game/shell/menus/transitions/transition_controller.h"

namespace vp {

using Vennport::Transitions::TransitionArgs;
using Vennport::Transitions::TransitionController;

VP_DESCRIBE(VPLoadingSpace::Preset) { VP_FIELDS(GeoRoot, EnvProps, GeneratedZExtents); }

VP_DESCRIBE(VPLoadingSpace, Component) {
  VP_FIELDS(_root, _fallbackCamera, _spawnPoint, _outsideRoom, Presets, _transition,
            _transitionStyle, _transitionArgs);
  VP_FIELDS(TunnelExtents, WhirlwindAxis, WhirlwindHeight, WhirlwindBandLength,
            VortexSpeedMultiplier, NoiseSpeedMultiplier, InnerRadius, OuterRadius,
            InnerRadiusNudged, OuterRadiusNudged, RadiusSizeBoost, SpeedVariability, OffsetSpeed);
  VP_READOUT("isInLoadingSpace", self._isInLoadingSpace);
}

namespace {

const PropertyId kLocalResetAmt("_LocalResetAmt");
const PropertyId kResetTunnelBoost("_ResetTunnelBoost");

// Counted from startTime, which ShowSpace sets, and not from the request to enter.
constexpr float kMinStaySeconds = 6.0f;
constexpr float kCoveredSeconds = 0.25f;
/// The camera's tracking has settled by this frame after entering.
constexpr int kCentringFrame = 5;

}  // namespace

VPLoadingSpace::VPLoadingSpace() : _transitionArgs(std::make_shared<TransitionArgs>()) {
  _transitionArgs->Duration = 1.0f;
}

void VPLoadingSpace::WhenWoken() {
  _root->SetActive(false);
  _fallbackCamera->GetSceneObject()->SetActive(false);
  // The first space to wake keeps the role; later ones leave it alone.
  if (!I) I = this;

  // The tiny random vector keeps the cross product from vanishing when WhirlwindAxis points along
  // Forward. The second axis is then perpendicular to both the first and WhirlwindAxis.
  crossAxis0 = Cross(WhirlwindAxis, Vec3::Forward() + Random::UnitVector() * 0.001f).Normalized();
  crossAxis1 = Cross(crossAxis0, WhirlwindAxis).Normalized();
  centerPos = _spawnPoint->GetTransform()->GetPosition();
  SetUpMaterialGroups();
}

void VPLoadingSpace::SetUpMaterialGroups() {
  whirlwindGroup = VPMaterialManager::GetNewMaterialGroup("LoadingScreenWhirlwind", false);
  resetGroup = VPMaterialManager::GetNewMaterialGroup("LoadingScreenReset", false);
  if (!whirlwindGroup || !resetGroup) Fail("there is no material group left");

  whirlwindGroup->SetShaderFeatures(VPShaderFeatures::Whirlwind, true);
  whirlwindGroup->SetFloat("_CombinedWhirlwind", 1.0f);
  resetGroup->SetShaderFeatures(VPShaderFeatures::Reset, true);
  resetGroup->SetFloat("_LocalReset", 1.0f);
  // Only preset geometry whirls, while the reset effect covers every renderer below this object.
  // Inactive ones are included because WhenWoken has just switched the root off.
  for (Ref<Renderer> renderer : GetPresetRenderers(Search::IncludeInactive)) {
    whirlwindGroup->AddRenderer(renderer);
  }
  for (Ref<Renderer> renderer : FindAllInChildren<Renderer>(Search::IncludeInactive)) {
    resetGroup->AddRenderer(renderer);
  }
}

void VPLoadingSpace::WhenDestroyed() {
  // Each group is checked by itself, as set-up can end with just one of them, or none.
  if (whirlwindGroup) whirlwindGroup->ReturnToPool();
  if (resetGroup) resetGroup->ReturnToPool();
}

void VPLoadingSpace::SetActivePreset(std::shared_ptr<Preset> preset) {
  // Without a preset the one shown before stays.
  if (!preset || preset == _activePreset) return;
  _activePreset = std::move(preset);
  for (const std::shared_ptr<Preset>& other : Presets) {
    // Compares the roots and not the presets, so presets that share a root keep it visible.
    if (other) other->GeoRoot->SetActive(other->GeoRoot == _activePreset->GeoRoot);
  }
  // Stretches the generated length to the tunnel: extents of 100 over 25 give a spread of 4.
  // GeneratedZExtents must not be zero.
  WhirlwindSpread = TunnelExtents / _activePreset->GeneratedZExtents;
  _outsideRoom->roomProperties = _activePreset->EnvProps;
}

RoutineHandle VPLoadingSpace::EnterLoadingSpace(PresetIDs presetID) {
  // A second request during the stay, or while the exit still runs, starts nothing and returns
  // null.
  if (_isInLoadingSpace) return nullptr;
  // A missing preset must not end the scene change that asked for it.
  if (ToInt(presetID) >= 0 && ToInt(presetID) < std::ssize(Presets)) {
    SetActivePreset(Presets[ToInt(presetID)]);
  } else {
    Log::Error("{}: Presets has no entry for {}", GetLabel(), presetID);
  }
  // Set before the routine starts, so that the space counts as entered even while the transition
  // before the jump plays.
  _isInLoadingSpace = true;
  // Kept so that C_Exit can stop an entry that is still running.
  _activeLoadingSpaceTransition = GlobalCoroutineContainer::AddThread(C_Enter(), this);
  return _activeLoadingSpaceTransition;
}

Routine VPLoadingSpace::C_Enter() {
  if (_transition) co_yield _transition->BeforeTeleportTransition(this);
  ShowSpace();
  if (_transition) co_yield _transition->PostTeleportTransition(this);

  const Ref<ResetFXController> fx = VPGlobals::I->resetFXController;
  int frame = 0;
  // Starting one frame below zero makes the first pass evaluate the curve at 0. The last pass
  // lands on or beyond ResetInDur, so the end of the curve is reached.
  for (float timer = -Time::Delta(); timer < fx->ResetInDur;) {
    timer += Time::Delta();
    CentreCamera(++frame);
    // The curve runs the opposite way to the amount: a curve value of 0.25 leaves 0.75.
    ResetAmount = 1.0f - fx->ResetInAnimCurve.Evaluate(timer / fx->ResetInDur);
    resetGroup->SetFloat(kResetTunnelBoost, fx->ResetInTunnelBoost);
    co_yield Wait::NextFrame();
  }
}

void VPLoadingSpace::ShowSpace() {
  _root->SetActive(true);
  _fallbackCamera->GetSceneObject()->SetActive(true);
  const Ref<TransitionController> transitions = VPGlobals::I->transitionController;
  transitions->SetTransitionCamera(_fallbackCamera);
  ShaderGlobals::Get().SetFloat("_CamFarClip", _fallbackCamera->farClip - 1.0f);
  ResetFXController::PlayAll(VPGlobals::I->resetFXController->OnRespawnAudio);
  // Reveals the view only if a transition had covered it.
  if (transitions->IsTransitionedOut()) {
    transitions->RunTransition(_transitionStyle, _transitionArgs, false);
  }
  if (const auto rooms = VPRoomManager::GetInstance()) rooms->overrideOutsideRoom = _outsideRoom;
  // Each stay begins at the same offset, from which EveryFrame moves on.
  WhirlwindOffset = TunnelExtents;
  // Starts the clock for the minimum stay.
  startTime = Time::Now();
}

// Moves the camera's mount, never the camera itself. Frames 1 to 4 hold the mount at its origin,
// frame 5 corrects it once, and later frames leave it alone so the player can look and move
// freely.
void VPLoadingSpace::CentreCamera(int frame) {
  const Transform& camera = *_fallbackCamera->GetTransform();
  Transform& mount = *camera.GetParent();
  if (frame < kCentringFrame) {
    mount.SetRotation(Quat::Identity());
    mount.SetLocalPosition(Vec3::Zero());
  } else if (frame == kCentringFrame) {
    // Undoes the heading only, since the forward vector is flattened first. This has to precede
    // the move: turning the mount also shifts the camera, whose position is read next.
    mount.Rotate(Quat::LookRotation(camera.GetForward().WithY(0.0f)).Inverse());
    // Shifts the mount sideways only, so the height of the player's head is kept.
    mount.SetLocalPosition((centerPos - camera.GetPosition()).WithY(0.0f));
  }
}

RoutineHandle VPLoadingSpace::ExitLoadingSpace() {
  return _isInLoadingSpace ? GlobalCoroutineContainer::AddThread(C_Exit(), this) : nullptr;
}

Routine VPLoadingSpace::C_Exit() {
  while (Time::Now() - startTime < kMinStaySeconds) co_yield Wait::NextFrame();

  const Ref<ResetFXController> fx = VPGlobals::I->resetFXController;
  ResetFXController::PlayAll(fx->OnDeathAudioNoImpact);
  // Like the loop in C_Enter, the first pass evaluates at 0. The `<=` adds a pass when the timer
  // lands exactly on ResetOutDur.
  for (float timer = -Time::Delta(); timer <= fx->ResetOutDur;) {
    timer += Time::Delta();
    ResetAmount = fx->ResetOutAnimCurve.Evaluate(timer / fx->ResetOutDur);
    resetGroup->SetFloat(kResetTunnelBoost, 0.0f);
    co_yield Wait::NextFrame();
  }

  ResetAmount = 1.0f;
  // Written at once as well, without waiting for the upload in EveryFrame.
  resetGroup->SetFloat(kLocalResetAmt, 1.0f);
  // An entry still running would overwrite the ResetAmount set above.
  _activeLoadingSpaceTransition.StopIfActive();
  if (const Ref<TransitionController> transitions = VPGlobals::I->transitionController) {
    // The fade state is set before anything is switched off; the space then stays up for another
    // quarter of a second.
    transitions->HardSetToState(TransitionController::Style::Fade, TransitionArgs::Default(),
                                false);
    transitions->RefreshTransitionPlacement();
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kCoveredSeconds, this);

  // From here on EnterLoadingSpace accepts a new request.
  _isInLoadingSpace = false;
  // Gives the outside back to the room manager's own choice, undoing the override from ShowSpace.
  if (const auto rooms = VPRoomManager::GetInstance()) rooms->overrideOutsideRoom = nullptr;
  _fallbackCamera->GetSceneObject()->SetActive(false);
  _root->SetActive(false);
}

void VPLoadingSpace::EveryFrame() {
  // Outside a stay nothing is uploaded, so the shared globals and the outside environment are left
  // to others.
  if (!_root->IsActiveInHierarchy()) return;
  WhirlwindOffset += OffsetSpeed * Time::Delta();
  resetGroup->SetFloat(kLocalResetAmt, ResetAmount);
  UploadWhirlwind();

  const Ref<EnvironmentPropertiesController> environment =
      EnvironmentPropertiesController::instance;
  // Copied afresh every frame, so a change made to outsideProps does not build up, and the
  // preset's own properties are not touched.
  environment->outsideProps->CopyFrom(*_outsideRoom->roomProperties);
  environment->pushOutsideSettings();
}

// The w components carry separate scalars, such as the spread beside the centre and the offset
// beside the first cross axis. The shaders have to unpack them the same way.
void VPLoadingSpace::UploadWhirlwind() const {
  ShaderGlobals& globals = ShaderGlobals::Get();
  globals.SetFloat("_WhirlwindHeight", WhirlwindHeight);
  globals.SetFloat("_WhirlwindBandLength", WhirlwindBandLength);
  globals.SetVector("_WhirlCenter", Vec4(centerPos, WhirlwindSpread));
  globals.SetVector("_WhirlwindAxis", Vec4(WhirlwindAxis, NoiseSpeedMultiplier));
  globals.SetVector("_WhirlwindCrossAxis0", Vec4(crossAxis0, WhirlwindOffset));
  globals.SetVector("_WhirlwindCrossAxis1", Vec4(crossAxis1, VortexSpeedMultiplier));
  globals.SetFloat("_WhirlwindInnerRadius", InnerRadius);
  // Sent as a difference: radii of 2 and 5 give 3.
  globals.SetFloat("_WhirlwindOuterMinusInnerRadius", OuterRadius - InnerRadius);
  globals.SetFloat("_WhirlwindInnerRadiusNudged", InnerRadiusNudged);
  globals.SetFloat("_WhirlwindOuterMinusInnerRadiusNudged", OuterRadiusNudged - InnerRadiusNudged);
  globals.SetFloat("_WhirlwindRadiusSizeBoost", RadiusSizeBoost);
  globals.SetFloat("_WhirlwindSpeedVariability", SpeedVariability);
  globals.SetFloat("_WhirlwindCamNudgeAmount", 1.0f);
  globals.SetVector("_WorldCenterEye", _fallbackCamera->GetTransform()->GetPosition());
}

// Skips empty presets. Presets that share a root contribute its renderers more than once.
std::vector<Ref<Renderer>> VPLoadingSpace::GetPresetRenderers(Search search) const {
  std::vector<Ref<Renderer>> renderers;
  for (const std::shared_ptr<Preset>& preset : Presets) {
    if (!preset) continue;
    const auto below = preset->GeoRoot->FindAllInChildren<Renderer>(search);
    renderers.insert(renderers.end(), below.begin(), below.end());
  }
  return renderers;
}

std::vector<Ref<Renderer>> VPLoadingSpace::GetRenderers(int /*group*/) {
  // Active renderers only, unlike the search that fills the material groups.
  return GetPresetRenderers(Search::ActiveOnly);
}

std::vector<VPFeatureCombination> VPLoadingSpace::GetFeatureCombinations(int /*group*/) {
  // Asks for the same feature that SetUpMaterialGroups switches on for the preset geometry.
  return {VPShaderVariantRequestHelper::BasicVariantRequest(VPShaderFeatures::Whirlwind)};
}

// Stores each generator's half length in its preset, where SetActivePreset reads it. A preset
// without a generator keeps the value it has.
void VPLoadingSpace::OnSceneSaved() {
  for (const std::shared_ptr<Preset>& preset : Presets) {
    if (!preset) continue;
    const auto generator =
        preset->GeoRoot->FindInChildren<LoadingGeoGenerator>(Search::IncludeInactive);
    if (generator) preset->GeneratedZExtents = generator->GetGeneratedZExtents();
  }
}

}  // namespace vp
