/*
 * Hides the player's body, hangs a goo rig on the camera and slides the player along when a
 * gripping hand pulls. WhenEnabled starts the crawl and CleanupZozivoRig ends it; inZozivoSpace
 * stays true while the component is merely disabled, so that enabling it again resumes the crawl.
 * EveryFrame reads the hands, moves the player and lets the nearest vent or fan react, then
 * AfterFrame draws the goo joints after the hands. The floor height of the last landed grip,
 * yToMeltAt, ties these together: it decides whether a hand can pull and where the joints rest.
 */
#include "game/mech/interior/zozivo_crawl_controller.h"

#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/audio_source_loudness.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/components/contacts/data_body_collision_trigger.h"
#include "game/core/components/contacts/object_trigger.h"
#include "game/core/game_layers.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/interior/zozivo_hand_area.h"
#include "game/mech/player/vp_player.h"
#include "game/objects/hands/mind_hand_animator.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/restriction_controller.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {
namespace {

constexpr LayerMask kSolid = LayerMask::Of(GameLayers::kExteriorFixed);
constexpr float kRigScale = 0.1068109f;
constexpr Vec3 kRigOffset{0.0f, -0.075f, 0.0f};

// Metres.
constexpr float kGripProbeLift = 0.1f;
constexpr float kGripProbeLength = 1.0f;
constexpr float kFloorReach = 0.25f;
constexpr float kWallClearance = 0.1f;
constexpr float kLoudestPull = 0.1f;  // in one frame
constexpr float kAreaRangeSquared = 20.0f;

constexpr float kMaxSlideVolume = 0.5f;
constexpr float kHandFollowRate = 12.0f;
constexpr float kChopInterval = 0.3f;
// At a desk, metres: how far the dot reaches for the floor, and how far apart the hands grip there.
constexpr float kDeskReach = 3.0f;
constexpr float kDeskHandsApart = 0.1f;
constexpr float kBarkInterval = 5.0f;

bool IsGripping(VPInput::Hand hand) { return VPInput::GetButton(VPInput::Intent::Grab, hand); }

}  // namespace

VP_DESCRIBE(ZozivoCrawlController, Component) {
  VP_FIELDS(_ZozivoDialogueSource, IrisRoot, IrisObject, RigRoot, RightZozivoJoint, LeftZozivoJoint,
            _Loudness, ZozivoRenderer, _restrictionController, _restrictedAbilities, _FanTriggers,
            TrailParticles, _HeadInRestrictedAreaTrigger, rotateables_Vents, zozivoSpash,
            splashEvent, HandChoppedBarks, RightGripDown, LeftGripDown, ZozivoSlide,
            _maximumMeltHeight);
  VP_OPERATIONS(CleanupZozivoRig);
}

void ZozivoCrawlController::WhenStarted() {
  matInst = VPMaterialManager::AssignMaterialInstance(ZozivoRenderer);
  instance = this;
  // Collected once, so areas that are added under this object later are not found.
  _ZozivoVentArea = rotateables_Vents->FindAllInChildren<ZozivoHandArea>();
}

void ZozivoCrawlController::WhenEnabled() {
  if (inZozivoSpace) {
    // Back after its scene was switched off, by the pause menu or a scene change that kept it: the
    // rig goes on the camera again, and a player who came anew meanwhile is hidden in turn. The
    // body hidden before is not measured again, which would lose its size for good.
    AttachRig();
    if (VPGlobals::GetPlayer()->dataLocomotion->capsule != hiddenCapsule) {
      HideDataBody();
      SetMindHandsShown(false);
    }
    return;
  }
  handChoppedInstance = HandChoppedBarks->MakeInstance();
  inZozivoSpace = true;
  AttachRig();
  _restrictionController->SetEnabled(true);
  _restrictionController->SetRestrictions(_restrictedAbilities);
  HideDataBody();
  // EveryFrame scales the iris from this size. Reading it again in the middle of a crawl would
  // take a shrunken iris for the full one.
  _originalIrisScale = IrisObject->GetLocalScale();

  for (Ref<ObjectTrigger> fan : _FanTriggers) {
    // Removed first, so that a second crawl does not leave two handlers on the same fan.
    fan->OnAnyTriggerEnter.RemoveAll(*this);
    fan->OnAnyTriggerEnter.Add(
        *this, [this](ObjectTrigger&, Collider& other, auto) { CheckZozivoChopBark(other); });
  }
  SetMindHandsShown(false);
}

void ZozivoCrawlController::HideDataBody() {
  const VPPlayer& player = *VPGlobals::GetPlayer();
  for (Hand hand : kBothHands) {
    const Vec3 position = VPInput::GetHandTransform(hand)->GetPosition();
    // Both positions start out equal, so that no stale one from an earlier crawl counts as a pull.
    HandPos(hand) = HandPosPrev(hand) = position;
  }
  player.dataLocomotion->rigidbody->GetSceneObject()->SetActive(false);
  hiddenCapsule = player.dataLocomotion->capsule;
  Transform& capsule = *hiddenCapsule->GetTransform();
  // Read before the capsule is scaled to nothing below, since GiveDataBodyBack restores this size.
  _originalCapsuleScale = capsule.GetLocalScale();
  // On the flat screen the capsule is the body's root, above the camera and the rig on it: scaled
  // to nothing it would take the view along (which the mech's interior cannot draw at all), so
  // there it only stops touching things.
  if (VPGlobals::GetCameraAccess().GetMainCameraTransform()->IsChildOf(&capsule)) {
    hiddenCapsule->SetEnabled(false);
  } else {
    capsule.SetLocalScale(Vec3::Zero());
  }
}

void ZozivoCrawlController::WhenDisabled() {
  // The rig waits here while the crawl is off or over: the player's camera may go meanwhile, and
  // with its scene this goes too.
  for (const Ref<Transform>& part : {IrisRoot, RigRoot}) {
    if (part) part->SetParent(GetTransform());
  }
}

void ZozivoCrawlController::AttachRig() {
  const Ref<Transform> camera = VPGlobals::GetCameraAccess().GetMainCameraTransform();
  for (Ref<Transform> part : {IrisRoot, RigRoot}) {
    part->GetSceneObject()->SetActive(true);
    part->SetParent(camera);
  }
  // Set after the parenting, because these poses are relative to the camera.
  IrisRoot->SetLocalPose(Vec3::Zero(), Quat::Identity());
  RigRoot->SetLocalPose(kRigOffset, Quat::Identity());
  RigRoot->SetLocalScale(Vec3::Splat(kRigScale));
}

void ZozivoCrawlController::CleanupZozivoRig() {
  // Clearing the flag here makes a second call do nothing, and keeps WhenDestroyed from giving the
  // body back once more.
  if (!std::exchange(inZozivoSpace, false)) return;
  _restrictionController->SetEnabled(false);
  GiveDataBodyBack();
  SetMindHandsShown(true);
  IrisRoot->GetSceneObject()->SetActive(false);
  RigRoot->GetSceneObject()->SetActive(false);
  // Comes last: switching this object off leads to WhenDisabled, which takes the rig off the
  // camera.
  GetSceneObject()->SetActive(false);
}

void ZozivoCrawlController::GiveDataBodyBack() const {
  VPGlobals::GetPlayer()->dataLocomotion->rigidbody->GetSceneObject()->SetActive(true);
  if (!hiddenCapsule) return;
  // Undoes both ways of hiding, whichever HideDataBody chose: a capsule that was only disabled is
  // given the size that it still has.
  hiddenCapsule->GetTransform()->SetLocalScale(_originalCapsuleScale);
  hiddenCapsule->SetEnabled(true);
}

void ZozivoCrawlController::WhenDestroyed() {
  if (VPTimeInfo::HasApplicationQuit() || !VPPlayerGlobals::I) return;
  SetMindHandsShown(true);
  // Gone in the middle of the crawl, with its scene (a reset, a chapter chosen from the menu): the
  // player's data body comes back as it was.
  if (std::exchange(inZozivoSpace, false)) GiveDataBodyBack();
}

void ZozivoCrawlController::SetMindHandsShown(bool shown) {
  for (Hand side : kBothHands) {
    MindHandTool& hand = *VPGlobals::GetPlayer()->GetMindHand(side);
    hand.SetEnabled(shown);
    if (shown) {
      hand.handAnimator->RemoveVisibilityRestricter(this);
    } else {
      hand.handAnimator->AddVisibilityRestricter(this);
    }
  }
}

Transform& ZozivoCrawlController::GetJoint(Hand hand) const {
  return hand == Hand::right ? *RightZozivoJoint : *LeftZozivoJoint;
}

bool ZozivoCrawlController::CanMove(Hand hand) const {
  // The goo joint is measured here, not the player's hand. With the floor at 1.0, a joint at 1.2
  // can pull, while one at 1.25 or at 0.7 cannot.
  return Math::Abs(GetJoint(hand).GetPosition().y - yToMeltAt) < kFloorReach;
}

void ZozivoCrawlController::EveryFrame() {
  if (!inZozivoSpace) return;
  // Goes first, because it refreshes the hand positions and the floor height that the rest of this
  // method uses.
  Crawl();
  // Louder sound makes a smaller iris: a loudness of 0.5 leaves 0.7 of the original size, and 1.0
  // leaves 0.4.
  IrisObject->SetLocalScale(_originalIrisScale * (1.0f - 0.6f * _Loudness->GetFilteredLoudness()));
  TrailParticles->GetTransform()->SetPosition(
      VPGlobals::GetCameraAccess().GetPosition().WithY(yToMeltAt));

  const Ref<ZozivoHandArea> area = FindNearestArea();
  if (!area) return;
  if (area->isForVent) {
    area->CheckIfHandInVentArea(HandPos(Hand::left), HandPos(Hand::right));
  } else {
    UpdateFan(*area);
  }
}

Vec3 ZozivoCrawlController::ReadHandPosition(Hand hand) {
  if (!VPGlobals::I || VPGlobals::I->currentGameMode != VPGameMode::NonVr) {
    return VPGlobals::GetPlayer()->GetHandPosition(hand).position;
  }
  // Dragging the view down, with the grip held, pulls the goo along towards where the dot was.
  const Transform& eye = *VPGlobals::GetCameraAccess().GetMainCameraTransform();
  // Half of the gap to either side: the right hand's ray starts 0.05 m to the right of the eye,
  // the left one's 0.05 m to the left.
  const float aside = (hand == Hand::right ? 0.5f : -0.5f) * kDeskHandsApart;
  const Ray dot{eye.GetPosition() + eye.GetRight() * aside, eye.GetForward()};
  const RayHit floor = Physics::Raycast(dot, kDeskReach, kSolid);
  // A ray that meets no floor gives its far end, 3 m out, so the hand has a position either way.
  return floor ? floor.point : dot.origin + dot.direction * kDeskReach;
}

void ZozivoCrawlController::Crawl() {
  for (Hand hand : kBothHands) HandPos(hand) = ReadHandPosition(hand);
  // When both grips are pressed in the same frame, only the right one lands.
  if (VPInput::GetButtonDown(VPInput::Intent::Grab, Hand::right)) {
    LandGrip(Hand::right);
  } else if (VPInput::GetButtonDown(VPInput::Intent::Grab, Hand::left)) {
    LandGrip(Hand::left);
  }

  const std::optional<Hand> hand = ChooseMovingHand();
  Vec3 move;
  if (hand && CanMove(*hand)) {
    // The body goes the opposite way to the hand: a hand that moves from z 0.5 to z 0.4 takes the
    // player 0.1 m towards positive z. Height is dropped, so a pull cannot lift the player.
    move = (HandPosPrev(*hand) - HandPos(*hand)).WithY(0.0f);
    movedWithLeft = *hand == Hand::left;
    movedWithRight = *hand == Hand::right;
  }
  // Without a hand that can pull, move stays zero. The other branch may therefore read the hand,
  // and Slide may divide by the length of the move.
  if (move == Vec3::Zero() || IsHeadInRestrictedArea()) {
    PauseSlide();
  } else {
    Slide(*hand, move);
  }
  // Read anew: the hands went along with the body, and that is no pull.
  for (Hand side : kBothHands) HandPosPrev(side) = ReadHandPosition(side);
}

void ZozivoCrawlController::LandGrip(Hand hand) {
  // Starting 0.1 m above the joint lets the ray find a floor that the joint rests on or has sunk
  // into slightly. It ends 0.9 m below the joint.
  const Ray probe{GetJoint(hand).GetPosition() + Vec3::Up() * kGripProbeLift, Vec3::Down()};
  const RayHit floor = Physics::Raycast(probe, kGripProbeLength, kSolid);
  // A grip that finds no floor, or one that is too high, leaves the floor and the leading hand of
  // the last grip in force.
  if (!floor || floor.point.y >= _maximumMeltHeight) return;

  yToMeltAt = floor.point.y;
  // The material gets the same height that CanMove and AfterFrame work with, so that the look of
  // the goo and its movement agree.
  VPMaterialManager::SetBaseMaterialFloat(matInst, VPGlobalConstants::meltYId, yToMeltAt);
  // The pull is counted from the point of the grip, so the reach that led up to it does not move
  // the body.
  HandPosPrev(hand) = HandPos(hand);
  rightMostRecentDown = hand == Hand::right;
  // Tested against the floor just stored. A joint 0.5 m above it still sets the floor, but makes
  // no sound and gives no haptic pulse.
  if (!CanMove(hand)) return;
  (rightMostRecentDown ? RightGripDown : LeftGripDown)->PlayOnSelf();
  VPInput::TriggerHaptic(5.0f, hand, HapticsPriority::BackgroundAdd);
}

std::optional<VPInput::Hand> ZozivoCrawlController::ChooseMovingHand() const {
  const bool left = IsGripping(Hand::left);
  const bool right = IsGripping(Hand::right);
  if (!left && !right) return std::nullopt;
  // With both grips held, the hand whose grip landed last does the pulling.
  return right && (!left || rightMostRecentDown) ? Hand::right : Hand::left;
}

bool ZozivoCrawlController::IsHeadInRestrictedArea() const {
  return std::ranges::any_of(_HeadInRestrictedAreaTrigger,
                             [](Ref<DataBodyCollisionTrigger> area) { return area->playerInside; });
}

void ZozivoCrawlController::Slide(Hand hand, Vec3 move) {
  const float pull = move.Length();
  const Vec3 head = VPGlobals::GetCameraAccess().GetDataBodyHeadTransform()->GetPosition();
  // Looks 0.1 m beyond the pull: a pull of 0.05 m needs 0.15 m free of solid things in front of
  // the head. On a hit the pull is dropped whole, not shortened.
  if (Physics::Raycast({head, move / pull}, pull + kWallClearance, kSolid)) return;

  // The emitter is started once and kept; after PauseSlide it is only resumed.
  if (!slideEmitter) {
    slideEmitter = ZozivoSlide->PlayOnSelf();
  } else if (!isCrawling) {
    slideEmitter->Resume();
  }
  isCrawling = true;
  _hasMoved = true;
  VPGlobals::GetPlayerRoot()->Translate(move);
  if (slideEmitter) {
    // Volume follows the length of the pull in this frame: 0.05 m gives 0.25, and 0.1 m gives 0.5.
    slideEmitter->GetBackingData().volume = Math::Lerp(0.0f, kMaxSlideVolume, pull / kLoudestPull);
  }
  VPInput::TriggerHaptic(3.0f * pull, hand, HapticsPriority::BackgroundAdd);
}

void ZozivoCrawlController::PauseSlide() {
  // The exchange lets only the first still frame after a slide pause the sound.
  if (std::exchange(isCrawling, false) && slideEmitter) slideEmitter->Pause();
}

Ref<ZozivoHandArea> ZozivoCrawlController::FindNearestArea() const {
  Ref<ZozivoHandArea> nearest;
  // Starting from the limit rules out areas too far away without a separate test, and leaves the
  // result null if none is in range. Distances stay squared, so 20 means about 4.47 m.
  float nearestSquared = kAreaRangeSquared;
  for (Ref<ZozivoHandArea> area : _ZozivoVentArea) {
    const float squared =
        DistanceSquared(area->GetTransform()->GetPosition(), IrisRoot->GetPosition());
    if (squared >= nearestSquared) continue;
    nearest = area;
    nearestSquared = squared;
  }
  return nearest;
}

void ZozivoCrawlController::UpdateFan(const ZozivoHandArea& fan) {
  bool isChopping = false;
  for (Hand hand : kBothHands) {
    if (!fan.IsHandInArea(HandPos(hand))) continue;
    Chop(hand);
    isChopping = true;
  }
  if (!isChopping) zozivoSpash->Stop();
}

void ZozivoCrawlController::Chop(Hand hand) {
  const Vec3 position = HandPos(hand);
  // Placed only when it starts, so a running splash stays where the hand went in.
  if (!zozivoSpash->IsEmitting()) {
    zozivoSpash->GetTransform()->SetPosition(position);
    zozivoSpash->Play();
  }

  // Both timers run only while a hand is in a fan, and keep what is left of them when it leaves.
  chopTimer -= Time::Delta();
  if (chopTimer < 0.0f) {
    splashEvent->GetTransform()->SetPosition(position);
    splashEvent->PlayOnSelf();
    VPInput::TriggerHaptic(1.0f, hand, HapticsPriority::ToolAdd);
    chopTimer = kChopInterval;
  }
  barkTimer -= Time::Delta();
  if (barkTimer < 0.0f) {
    handChoppedInstance->TryInterrupt();
    barkTimer = kBarkInterval;
  }
}

void ZozivoCrawlController::CheckZozivoChopBark(const Collider& other) {
  const Ref<Transform> entered = other.GetTransform();
  // Only the goo's two hand joints set off the bark; anything else that enters the trigger is
  // passed over.
  if (entered == RightZozivoJoint || entered == LeftZozivoJoint) {
    handChoppedInstance->TryInterrupt();
  }
}

void ZozivoCrawlController::AfterFrame() {
  for (Hand hand : {Hand::right, Hand::left}) {
    const Vec3 position = HandPos(hand);
    const bool isPressed = VPInput::GetGripTrigger(hand) > 0.5f && CanMove(hand);
    Vec3& target = hand == Hand::right ? rightPosToLerpTo : leftPostToLerpTo;
    // A pressed hand sticks to the floor, and a free one follows the real hand but stays above it.
    // With the floor at 1.0, a free hand at 1.3 gives 1.3 and one at 0.8 gives 1.0.
    target = position.WithY(isPressed ? yToMeltAt : Math::Max(yToMeltAt, position.y));
    Transform& joint = GetJoint(hand);
    // Closes a share of the gap each frame, a fifth of it at 60 frames a second, so the goo trails
    // behind the hand.
    joint.SetPosition(Lerp(joint.GetPosition(), target, kHandFollowRate * Time::Delta()));
  }
}

}  // namespace vp
