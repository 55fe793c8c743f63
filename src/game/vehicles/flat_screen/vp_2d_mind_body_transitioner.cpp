#include "game/vehicles/flat_screen/vp_2d_mind_body_transitioner.h"

#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/prelude.h"
#include "game/core/game_layers.h"
#include "game/core/math/rotation_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/vp_global_event_router.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/transition/fish_eye_manager.h"
#include "game/objects/controls/turn_key.h"
#include "game/objects/controls/yole_obj_behavior.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/scenes/vp_change_scenes.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"
#include "game/vehicles/flat_screen/vp_2d_data_body_controller.h"
#include "game/vehicles/flat_screen/vp_2d_data_mind_interactor.h"
#include "game/vehicles/flat_screen/vp_2d_mech_arm_controller.h"
#include "game/vehicles/flat_screen/vp_2d_mech_controller.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {
namespace {

/// The ground is looked for from a little above the mech's feet to a little below them.
constexpr float kGroundProbeLift = 0.5f;
constexpr float kGroundReach = 0.3f;
/// How far below the feet the real mech finds ground to fall onto.
constexpr float kFallReach = 200.0f;

VPTransform GroundPose(const Collider& ground) {
  if (const Ref<RigidBody> body = ground.GetBody())
    return {body->GetPosition(), body->GetRotation()};
  return *ground.GetTransform();
}

void SetActive(const Component& component, bool active) {
  component.GetSceneObject()->SetActive(active);
}

}  // namespace

VP_DESCRIBE(VP2DMindBodyTransitioner, BaseMindBodyTransitioner) {
  VP_FIELDS(_vp2DMechController, _dataBodyRoot, _mechAnimationRoot, _vp2DMechContainer,
            _dataBodyCameraRigRoot, _dataBodyCamera, _mechCameraRigRoot, _mechCamera,
            _dataBodyController);
}

void VP2DMindBodyTransitioner::WhenWoken() {
  const VPMech& mech = *VPGlobals::GetMech();
  _mechControllerRoot = _vp2DMechController->GetTransform();
  _mechInteriorSpawnRoot = mech.passengerParent;
  _dataBodyStartTransform = _mechInteriorSpawnRoot->GetParent()->FindChild("DataBodySpawnPoint");
  if (!_dataBodyStartTransform) Log::Error("Couldn't Find DataBodySpawnPoint");
  _mainMechControllerRoot = mech.motionRoot;
  _staticMechIntRoot = mech.staticMechInterior->GetTransform();
  _staticMechContainerRoot = mech.containerRoot->GetSceneObject();
  playerScaleAsData = 1.0f;
  // No head puts the interior at its height over the mech's feet here: it rests where the mech's
  // content puts it, so that what sets it back to rest, and the eye above it, stay up there.
  lastMechInteriorLocalPos = mech.interiorRoot->GetLocalPosition();

  // The player scene makes this camera the main one after each pause, which hangs its rig from the
  // player's root: the headset's camera would come back to life there.
  VPPlayerGlobals::I->playerCamera = _dataBodyCamera;
}

void VP2DMindBodyTransitioner::WhenEnabled() {
  _currentBodyMode == BodyMode::Mech ? UseMechCamera() : UseDataBodyCamera();
}

void VP2DMindBodyTransitioner::EveryFrame() {
  // Only the possessed mech's hands strike a song's notes at a desk, and only its camera shows the
  // lane: a song that plays while the player is in the data body, as the steam room's does, takes
  // them into the mech, whatever the story forbids the player to switch meanwhile. The story puts
  // the data body back where it wants it once the song is over.
  if (_currentBodyMode == BodyMode::Data && !_isInTransition &&
      VP2DMechArmController::IsReachingForNotes()) {
    ToggleBodyMode();
    return;
  }
  // A roommates' scene inside the mech, such as their meeting, forbids the switch while it plays:
  // a player possessing the mech as it begins would stand outside, held still, hearing none of it.
  // It takes them out of the mech, as a larvae lockdown does.
  if (_currentBodyMode == BodyMode::Mech && !_isInTransition &&
      !VPGlobals::I->fishEyeManager->IsAnimating() && IsInteriorSceneHoldingTheSwitch()) {
    FishEyeToData();
    return;
  }
  if (!transitionPending && !VPInput::GetButtonDown(VPInput::Intent::SwapPerspective)) return;
  if (!VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::SwapPerspective)) return;
  transitionPending = false;
  ToggleBodyMode();
}

void VP2DMindBodyTransitioner::EveryPhysicsStep() {
  if (_isInTransition) return;
  if (_currentBodyMode == BodyMode::Mech) {
    IsRealMechMovedByOthers() ? FollowRealMech() : LeadRealMech();
  }
  MechLocomotion& locomotion = *VPGlobals::GetMech()->locomotion;
  if (locomotion.IsScrunchRoutineActive() && locomotion.StepScrunch()) return;
  KeepGround();
}

bool VP2DMindBodyTransitioner::IsInteriorSceneHoldingTheSwitch() const {
  if (VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::SwapPerspective)) {
    return false;
  }
  if (VP2DMechArmController::IsReachingForNotes()) return false;
  const auto scheduler = InteriorSequenceScheduler::Find();
  return scheduler && !scheduler->NoForegroundInternalSequencePlaying();
}

/// A ride, a tube or a scripted drive holds the real mech under exterior control; a teleport or a
/// moving parent leaves it somewhere else than this switch put it.
bool VP2DMindBodyTransitioner::IsRealMechMovedByOthers() const {
  if (VPGlobals::GetMech()->locomotion->IsUnderExteriorControl()) return true;
  const Transform& real = *_mainMechControllerRoot;
  return !real.GetPosition().ExactlyEquals(_realMechPose.position) ||
         !real.GetRotation().ExactlyEquals(_realMechPose.rotation);
}

void VP2DMindBodyTransitioner::LeadRealMech() {
  const VPTransform pose(_mechControllerRoot->GetPosition(), _mechCameraRigRoot->GetRotation());
  pose.applyToAbsoluteValuesOf(*_mainMechControllerRoot);
  _realMechPose = *_mainMechControllerRoot;
}

void VP2DMindBodyTransitioner::FollowRealMech() {
  const VPTransform real = *_mainMechControllerRoot;
  const Vec3 shift = real.position - _realMechPose.position;
  const float turn = SignedAngle(_realMechPose.GetForward().WithY(0.0f),
                                 real.GetForward().WithY(0.0f), Vec3::Up());
  _mechControllerRoot->SetPosition(real.position);
  _mechControllerRoot->Rotate(Quat::AngleAxis(turn, Vec3::Up()));
  _mechCameraRigRoot->Translate(shift);
  _mechCameraRigRoot->RotateAround(real.position, Vec3::Up(), turn);
  _realMechPose = real;
}

void VP2DMindBodyTransitioner::KeepGround() {
  MechLocomotion& locomotion = *VPGlobals::GetMech()->locomotion;
  const Ref<Collider> before = std::exchange(_ground, nullptr);
  // A tube or a ride holds the mech itself.
  if (locomotion.IsUnderExteriorControl()) {
    _fallSeconds = 0.0f;
    return locomotion.ManuallySetGround(nullptr, Vec3::Up());
  }

  const bool isPossessed = _currentBodyMode == BodyMode::Mech;
  const Ref<Transform> feet = isPossessed ? _mechControllerRoot : _mainMechControllerRoot;
  const Vec3 origin = feet->GetPosition() + Vec3::Up() * kGroundProbeLift;
  const RayHit hit = Physics::Raycast({origin, Vec3::Down()}, kGroundProbeLift + kFallReach,
                                      locomotion.GetGroundMask(), Triggers::Ignore);
  const float gap = hit ? hit.distance - kGroundProbeLift : Math::kInfinity;
  WatchForAFall(locomotion, gap);
  // The third-person mech's controller falls by itself; the real mech, in which the small body
  // rides, falls here onto what lies below, as its own walk would drop it. Within the reach it
  // stands, as the driven mech leaves it a skin above the ground.
  const bool isFalling = _fallSpeed > 0.0f ? gap > 0.0f : gap > kGroundReach;
  if (!isPossessed && isFalling) {
    _fallSpeed -= Physics::GetGravity().y * Time::Delta();
    feet->Translate(Vec3::Down() * Math::Min(gap, _fallSpeed * Time::Delta()));
  } else {
    _fallSpeed = 0.0f;
  }
  _ground = gap <= kGroundReach ? hit.collider : nullptr;
  locomotion.ManuallySetGround(_ground, hit.normal);
  if (!_ground) return;

  const VPTransform pose = GroundPose(*_ground);
  const VPTransform last = std::exchange(_groundPose, pose);
  if (_ground != before || _ground->GetSceneObject()->GetLayer() != GameLayers::kExteriorFixed) {
    return;
  }
  const Vec3 shift = pose.position - last.position;
  const float turn = ZoUtil::GetSignedTwist(pose.rotation * last.rotation.Inverse(), Vec3::Up());
  if (shift == Vec3::Zero() && turn == 0.0f) return;
  if (_currentBodyMode == BodyMode::Data) return AddMovingPlatformDelta(shift, turn);
  const Vec3 pivot = _mechControllerRoot->GetPosition();
  for (Ref<Transform> part : {_mechControllerRoot, _mechCameraRigRoot}) {
    part->Translate(shift);
    part->RotateAround(pivot + shift, Vec3::Up(), turn);
  }
  LeadRealMech();
}

void VP2DMindBodyTransitioner::WatchForAFall(const MechLocomotion& locomotion, float gap) {
  if (gap <= locomotion.fallResetDistance || VPChangeScenes::IsChangingScenes) {
    _fallSeconds = 0.0f;
    return;
  }
  _fallSeconds += Time::Delta();
  if (_fallSeconds <= locomotion.fallResetDelay) return;
  _fallSeconds = 0.0f;
  VPGlobalEventRouter::Instance()->Respawn();
}

void VP2DMindBodyTransitioner::HardCutToData(bool /*grabArmsIfAppropriate*/) {
  Log::Info("2D Hard Cut To Data Hello");
}

void VP2DMindBodyTransitioner::FishEyeToData() {
  VPGlobals::I->fishEyeManager->FishEyeTransition([self = Ref<VP2DMindBodyTransitioner>(this)] {
    if (!self) return;
    self->HardCutToData();
    self->ForceTransitionToDataBody();
  });
}

void VP2DMindBodyTransitioner::ForceTransitionToMech() {
  if (_currentBodyMode != BodyMode::Mech) ToggleBodyMode();
}

void VP2DMindBodyTransitioner::ForceTransitionToDataBody() {
  if (_currentBodyMode != BodyMode::Data) ToggleBodyMode();
}

void VP2DMindBodyTransitioner::ToggleBodyMode() {
  if (std::exchange(_isInTransition, true)) return;
  _transitioningToBodyMode = _currentBodyMode == BodyMode::Mech ? BodyMode::Data : BodyMode::Mech;
  transitionRoutine = GlobalCoroutineContainer::AddThread(
      _currentBodyMode == BodyMode::Mech ? C_TransitionToDataBody() : C_TransitionToMech(), *this);
}

Routine VP2DMindBodyTransitioner::C_TransitionToMech() {
  PlacePossessedMech(*_mainMechControllerRoot);
  FinishTransition();
  co_return;
}

Routine VP2DMindBodyTransitioner::C_TransitionToDataBody() {
  LeadRealMech();
  _dataBodyController->OnPreMove();
  PlaceDataBodyInMech(_realMechPose, _dataBodyStartTransform);
  _dataBodyController->OnPostMove();
  FinishTransition();
  co_return;
}

void VP2DMindBodyTransitioner::FinishTransition() {
  _isInTransition = false;
  transitionRoutine = nullptr;
}

void VP2DMindBodyTransitioner::TeleportMechAndBody(const TeleportArgs& args) {
  const VPTransform pose(args.Position, args.Rotation);
  switch (args.Config) {
    case SpawnConfig::StandaloneDataBody:
      return PlaceStandaloneDataBody(pose);
    case SpawnConfig::DataBodyInMech:
      return PlaceDataBodyInMech(pose, GetDataBodyStart());
    case SpawnConfig::PossessingMech:
      return PlacePossessedMech(pose);
    case SpawnConfig::PilotableHeadset:
      return SeatInHeadset(pose);
  }
}

/// The mech stays where it is, and the data body sits in the switched-on headset at the pose, as a
/// headset's player is seated there.
void VP2DMindBodyTransitioner::SeatInHeadset(const VPTransform& pose) {
  const Ref<PilotableHeadset> headset =
      VPPlayerGlobals::I ? VPPlayerGlobals::I->pilotableHeadset : nullptr;
  if (!headset) return;
  if (headset->GetLoadingFromMutiny()) {
    VPGlobals::GetMech()->locomotion->SetIsUnderExteriorControl(true);
    headset->TeleportToPos(pose.position, pose.rotation, /*stop=*/false);
    headset->SetLoadingFromMutiny(false);
    return;
  }
  headset->Init();
  _currentBodyMode = BodyMode::Data;
  ShowDataBodyInMech();

  headset->Yole()->ResetToNeutral();
  _dataBodyController->OnPreMove();
  headset->AddPlayer();
  _dataBodyController->OnPostMove();
  headset->TurnOn();
  headset->IgnitionKey()->SetToOn();
  headset->TeleportToPos(pose.position, pose.rotation, /*stop=*/false);
}

void VP2DMindBodyTransitioner::PlaceStandaloneDataBody(const VPTransform& pose) {
  _currentBodyMode = BodyMode::Data;
  pose.applyToAbsoluteValuesOf(*_mainMechControllerRoot);
  PlaceThirdPersonMech(pose);
  _dataBodyController->OnPreMove();
  pose.applyToAbsoluteValuesOf(*_dataBodyRoot);
  RestoreDataBodyScale();
  _dataBodyController->OnPostMove();

  SetActive(*_staticMechIntRoot, false);
  SetThirdPersonMechActive(false);
  _staticMechContainerRoot->SetActive(false);
  SetActive(*_dataBodyRoot, true);

  UseDataBodyCamera();
  VPStaticInterior::SetPlayerSpace(VPSpaces::World, /*keepCameraOffsets=*/true);
  VPGlobals::GetPlayer()->SetPlayerRenderersSpace(VPSpaces::World);
}

void VP2DMindBodyTransitioner::PlaceDataBodyInMech(const VPTransform& pose, Ref<Transform> start) {
  _currentBodyMode = BodyMode::Data;
  pose.applyToAbsoluteValuesOf(*_mainMechControllerRoot);
  PlaceThirdPersonMech(pose);
  if (start) EvenMoreExtensions::SetWorldFromWorld(*_dataBodyRoot, *start);
  RestoreDataBodyScale();
  // Put by the controls, as the story or a new level does, whatever key drove the mech there.
  _dataBodyController->HoldBackTheWalkUntilLetGo();

  ShowDataBodyInMech();
}

void VP2DMindBodyTransitioner::ShowDataBodyInMech() {
  SetActive(*_dataBodyRoot, true);
  SetThirdPersonMechActive(false);
  SetActive(*_staticMechIntRoot, true);
  _staticMechContainerRoot->SetActive(true);
  UseDataBodyCamera();
  VPStaticInterior::SetPlayerSpace(VPSpaces::MechInterior, /*keepCameraOffsets=*/true);
  VPGlobals::GetPlayer()->SetPlayerRenderersSpace(VPSpaces::MechInterior);
}

void VP2DMindBodyTransitioner::PlacePossessedMech(const VPTransform& pose) {
  _currentBodyMode = BodyMode::Mech;
  PlaceThirdPersonMech(pose);

  // What the body carries stays in the interior, put down where it stood, as the headset's hands
  // let go on the way into the mech: carried off, it fell through the floor behind the hidden body.
  if (const auto hands = _dataBodyRoot->FindInChildren<VP2DDataMindInteractor>()) {
    hands->PutDownWhatIsCarried();
  }
  // Those aboard go on talking and walking while the mech is driven, as they do for a headset, and
  // the story waits on them; the player's space keeps the interior out of the view.
  SetActive(*_dataBodyRoot, false);
  _staticMechContainerRoot->SetActive(true);  // for its arms and tools
  SetThirdPersonMechActive(true);
  _vp2DMechController->OnReset();

  // The player leaves the interior first: the interior, still active, would otherwise take the new
  // camera into its space, and leaving it then would hang the camera from the hidden data body.
  VPStaticInterior::SetPlayerSpace(VPSpaces::World, /*keepCameraOffsets=*/false);
  UseMechCamera();
  VPGlobals::GetPlayer()->SetPlayerRenderersSpace(VPSpaces::MechInterior);
  // At once, for whoever asks where the mech is before the next physics step.
  LeadRealMech();
}

/// A headset that goes on takes the camera out of the interior, and the player's root, which is the
/// data body here, keeps the camera's scale there, a tenth of the world's: placed again, the body
/// has its own size back, and with it its pace, its step and an eye where its camera is.
void VP2DMindBodyTransitioner::RestoreDataBodyScale() {
  _dataBodyController->SetScale(playerScaleAsData);
}

void VP2DMindBodyTransitioner::PlaceThirdPersonMech(const VPTransform& pose) {
  pose.applyToAbsoluteValuesOf(*_mechControllerRoot);
  pose.applyToAbsoluteValuesOf(*_mechCameraRigRoot);
}

void VP2DMindBodyTransitioner::SetThirdPersonMechActive(bool active) {
  for (Ref<Transform> part : {_mechAnimationRoot, _mechControllerRoot, _mechCameraRigRoot}) {
    SetActive(*part, active);
  }
}

void VP2DMindBodyTransitioner::UseDataBodyCamera() {
  SetActive(*_dataBodyCamera, true);
  SetActive(*_mechCamera, false);
  VPCameraAccess::Get().SetMainCamera(_dataBodyCamera);
}

void VP2DMindBodyTransitioner::UseMechCamera() {
  SetActive(*_dataBodyCamera, false);
  SetActive(*_mechCamera, true);
  // A new main camera's rig is hung from the player's root, which is the data body here.
  const VPTransform rigPose = *_mechCameraRigRoot;
  VPCameraAccess::Get().SetMainCamera(_mechCamera, _mechCameraRigRoot);
  _mechCameraRigRoot->SetParent(_vp2DMechContainer, Keep::LocalPose);
  rigPose.applyToAbsoluteValuesOf(*_mechCameraRigRoot);
}

void VP2DMindBodyTransitioner::AddMovingPlatformDelta(Vec3 groundDelta, float groundYRotAngs) {
  Transform& real = *_mainMechControllerRoot;
  real.Translate(groundDelta);
  real.RotateAround(real.GetPosition(), Vec3::Up(), groundYRotAngs);
}

}  // namespace vp
