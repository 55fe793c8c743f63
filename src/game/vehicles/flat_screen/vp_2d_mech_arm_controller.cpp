#include "game/vehicles/flat_screen/vp_2d_mech_arm_controller.h"

#include <algorithm>

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/core/game_layers.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/arms/mech_tool_manager.h"
#include "game/mech/arms/roro_arm_ik.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/hands/near_the_dot.h"
#include "game/objects/hands/vp_object_caster.h"
#include "game/objects/object/vp_object.h"
#include "game/rhythm/base/qm_rhythm_game_controller.h"
#include "game/rhythm/game/vp_rhythm_game_manager.h"
#include "game/rhythm/stages/merge_rhythm_game_sequence.h"
#include "game/rhythm/stages/spa_rhythm_game_gameplay_sequence.h"
#include "game/rhythm/stages/zozivo_rhythm_game_sequence.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/input/flat_screen/mech_arm_input_providers.h"
#include "game/shell/input/flat_screen/vp_2d_input.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/tools/framework/vp_tool.h"
#include "game/tools/puppet/puppet_tool.h"

namespace vp {
namespace {

using Hand = VPInput::Hand;

// Ten pixels of mouse are one unit of look input. A stroke of a few hundred pixels crosses the
// reach, and a flick is well past the speed at which a hand breaks a note.
constexpr float kReachPerInput = 0.06f;
constexpr Vec2 kLowestReach{-1.4f, -0.9f};
constexpr Vec2 kHighestReach{1.4f, 1.2f};
/// A wave of the puppet keeps within this much of its hand's place, so that a stroke of the mouse
/// swings it from side to side faster than the puppet needs to sing.
constexpr Vec2 kWaveReach{0.4f, 0.3f};
/// The other hand waits below the notes meanwhile, by the mech's side.
constexpr float kIdleHandDrop = 0.8f;
/// How far ahead of the mech's middle the reaching hand strikes: where a headset player, who stands
/// there, swings, and so where the notes' timing is judged alike for both.
constexpr float kStrikeDepth = 0.1f;
/// A held reach-out stretches the hands along their aim, in half a second, as far ahead of the mech
/// as a headset player's outstretched arms take them, such as from a tub's edge to the one bathing
/// in it, and the mouse sweeps them about as far as those arms swing; let go, they come back as
/// fast.
constexpr float kMostStretch = 2.0f;
constexpr Vec2 kSweepReach{0.6f, 0.4f};
constexpr float kStretchSpeed = 4.0f;  // metres a second
/// A wrist turns about a quarter turn either way, in half a second.
constexpr float kMostTip = 90.0f;
constexpr float kTipSpeed = 180.0f;  // degrees a second

/// Tools keep theirs: they work through them.
void DisableArmColliders(const Component& root) {
  for (Ref<Collider> collider : root.FindAllInChildren<Collider>()) {
    if (!collider->FindInParents<VPTool>()) collider->SetEnabled(false);
  }
}

}  // namespace

VP_DESCRIBE(VP2DMechArmController, Component) {
  VP_FIELDS(_armsRoot, _leftHandTarget, _rightHandTarget, _armInput, _maxCastDistance);
}

void VP2DMechArmController::WhenWoken() {
  _handManager = VPGlobals::GetMech()->handManager;
  _handManager->Initialize2D(this);
  DisableArmColliders(*_handManager);
  if (const auto toolManager = FindInScenes<MechToolManager>()) DisableArmColliders(*toolManager);
  shouldersHome = VPTransform::FromLocalValues(*_handManager->armShouldersRoot);
  for (const Hand hand : {Hand::left, Hand::right}) {
    RestOf(hand) = GetHandTarget(hand)->GetLocalPosition();
  }
}

/// Nothing else places the shoulders on a flat screen: they would stay as far from the real mech as
/// the player drove.
void VP2DMechArmController::WhenDisabled() {
  if (_handManager) shouldersHome.applyToLocalValuesOf(*_handManager->armShouldersRoot);
  // The pause menu switches the player off and on again: the hands wait where the mouse left them,
  // as a song's striking hand must.
  if (Vennport::Menus::VPPauseMenuController::IS_PAUSE_MENU_OPEN) return;
  tip = 0.0f;
  stretch = 0.0f;
  reach = Vec2::Zero();
  waitingToolChanges = {};
}

namespace {

constexpr int kMostWaitingToolChanges = 3;

int SideIndex(Hand hand) { return hand == Hand::left ? 0 : 1; }

}  // namespace

void VP2DMechArmController::IterateTool(VPInput::Hand hand) {
  int& waiting = waitingToolChanges[SideIndex(hand)];
  waiting = Math::Min(waiting + 1, kMostWaitingToolChanges);
  ChangeWaitingTools();
}

void VP2DMechArmController::ChangeWaitingTools() {
  for (const Hand hand : {Hand::left, Hand::right}) {
    int& waiting = waitingToolChanges[SideIndex(hand)];
    const Ref<RoroArmIK> arm =
        hand == Hand::left ? _handManager->leftArmIK : _handManager->rightArmIK;
    if (waiting == 0 || (arm && !arm->IsReadyForToolSwap())) continue;
    --waiting;
    _handManager->IterateTool(hand);
  }
}

void VP2DMechArmController::TipHands(float direction) {
  const float goal = Math::Clamp(direction, -1.0f, 1.0f) * kMostTip;
  tip = Math::MoveTowards(tip, goal, kTipSpeed * Time::Delta());
}

bool VP2DMechArmController::IsReachingForNotes() {
  const Ref<VPRhythmGameManager> rhythm = VPRhythmGameManager::I;
  return rhythm &&
         rhythm->Controller()->CurrentPlayStatus() == QMRhythmGameController::PlayStatus::Playing;
}

bool VP2DMechArmController::IsAwaitingASong() {
  const Ref<VPRhythmGameManager> rhythm = VPRhythmGameManager::I;
  if (!rhythm) return false;
  // A started song plays its first beat a moment later, on the audio clock: until then it is
  // still to begin, as a player who saw lanes and no note took it.
  const QMRhythmGameController& controller = *rhythm->Controller();
  const QMRhythmGameController::PlayStatus status = controller.CurrentPlayStatus();
  if (status == QMRhythmGameController::PlayStatus::Playing) {
    return controller.TimeSinceSongStartSeconds() < 0.0;
  }
  if (status != QMRhythmGameController::PlayStatus::Initialized) return false;
  const auto isPlaying = [](const Ref<VPScriptedSequence>& stage) {
    return stage && stage->IsPlayingOrPaused();
  };
  return isPlaying(FindInScenes<MergeRhythmGameSequence>()) ||
         isPlaying(FindInScenes<SpaRhythmGameGameplaySequence>()) ||
         isPlaying(FindInScenes<ZozivoRhythmGameSequence>());
}

bool VP2DMechArmController::IsReachingOut() {
  const auto input = VPInput::instance.As<IVP2DInput>();
  return input && input->Get2DButton(Intent2D::ReachOut);
}

bool VP2DMechArmController::IsWavingPuppet() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  return mech && mech->puppetTool && mech->puppetTool->IsMouthHeldWide();
}

bool VP2DMechArmController::IsDrawingAGlob() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  return mech && mech->puppetTool && mech->puppetTool->IsDrawingAGlob();
}

void VP2DMechArmController::UpdateArms() {
  EvenMoreExtensions::SetWorldFromWorld(*_handManager->armShouldersRoot, *_armsRoot);
  ChangeWaitingTools();
  // The mouse that draws a glob back also turns the view, as it must to look down at all: the arms
  // keep the aim that they had as the draw began, where the glob is lobbed.
  if (!IsDrawingAGlob()) heldAim = FindAimPoint(heldAimRay);
  const Vec3 aimPoint = heldAim;
  if (IsReachingForNotes()) {
    ReachForNotes();
    AimHands(aimPoint);
    // The striking hand is where the mouse has just put it, in the frame that shows it, and not a
    // physics step later: at a few frames a second a step later is a frame later, and a note that
    // the hand was swept through has flown past by then.
    _handManager->FollowPossessionTargetsNow();
  } else if (IsWavingPuppet()) {
    WavePuppet(VPGlobals::GetMech()->puppetTool->mechArmSide);
    AimHands(aimPoint);
  } else {
    ReachOut(aimPoint);
  }
}

void VP2DMechArmController::AimHands(Vec3 aimPoint) {
  // A turn to the right about the aim is a negative one about the hand's forward axis.
  const Quat turn = Quat::AngleAxis(-tip, Vec3::Forward());
  for (const Ref<Transform>& target : {_leftHandTarget, _rightHandTarget}) {
    target->LookAt(aimPoint);
    target->SetRotation(target->GetRotation() * turn);
  }
}

void VP2DMechArmController::FollowTheMouse(Vec2 lowest, Vec2 highest) {
  const Vec2 moved = reach + VPInput::GetTouchPos(Hand::right) * kReachPerInput;
  reach = Min(Max(moved, lowest), highest);
}

void VP2DMechArmController::ReachForNotes() {
  FollowTheMouse(kLowestReach, kHighestReach);
  const Hand reaching = reach.x < 0.0f ? Hand::left : Hand::right;
  Vec3 between = (leftRest + rightRest) * 0.5f;
  between.z = kStrikeDepth;
  for (const Hand hand : {Hand::left, Hand::right}) {
    GetHandTarget(hand)->SetLocalPosition(hand == reaching
                                              ? between + Vec3(reach.x, reach.y, 0.0f)
                                              : RestOf(hand) + Vec3::Down() * kIdleHandDrop);
  }
}

void VP2DMechArmController::WavePuppet(Hand waving) {
  FollowTheMouse(-kWaveReach, kWaveReach);
  for (const Hand hand : {Hand::left, Hand::right}) {
    const Vec3 wave = hand == waving ? Vec3(reach.x, reach.y, 0.0f) : Vec3::Zero();
    GetHandTarget(hand)->SetLocalPosition(RestOf(hand) + wave);
  }
}

void VP2DMechArmController::ReachOut(Vec3 aimPoint) {
  // A glob that the mouse draws back keeps the mouse for itself.
  const bool reachingOut = IsReachingOut() && !IsDrawingAGlob();
  const float step = kStretchSpeed * Time::Delta();
  stretch = Math::MoveTowards(stretch, reachingOut ? kMostStretch : 0.0f, step);
  if (reachingOut) {
    FollowTheMouse(-kSweepReach, kSweepReach);
  } else {
    reach = MoveTowards(reach, Vec2::Zero(), step);
  }
  for (const Hand hand : {Hand::left, Hand::right}) {
    Transform& target = *GetHandTarget(hand);
    target.SetLocalPosition(RestOf(hand));
    // No further than what the aim is on: a hand that reaches for it stops there.
    const Vec3 toAim = aimPoint - target.GetPosition();
    const float length = toAim.Length();
    // Hands at rest stay exactly there, untouched by a round trip through the world's frame.
    if (stretch > 0.0f && length > 0.0f) {
      target.SetPosition(target.GetPosition() + toAim / length * Math::Min(stretch, length));
    }
  }
  AimHands(aimPoint);
  if (reach == Vec2::Zero()) return;
  // The sweep carries the hands across the view and keeps the way that they point, as a swept
  // arm does, so that what the claw holds at the end of its leash sweeps as far as they do.
  for (const Hand hand : {Hand::left, Hand::right}) {
    Transform& target = *GetHandTarget(hand);
    target.SetLocalPosition(target.GetLocalPosition() + Vec3(reach.x, reach.y, 0.0f));
  }
}

Vec3 VP2DMechArmController::FindAimPoint(Ray& line) {
  Vec3 origin;
  Vec3 direction;
  _armInput->GetInputs(origin, direction);
  direction = direction.Normalized();
  // The ray skips what lies between the camera and the shoulders, behind the mech, but not what
  // stands beside it as near as its hands, such as an enemy that has rolled up against it; it skips
  // the interior, which shares the world's coordinates, the volumes that only sense the mech, which
  // the tools' own rays pass through as well, and the mech's own body and tools, which would turn
  // the arms back at themselves. What the tools hold is passed over too: hung on the arm's line, it
  // would hold the arms' aim on itself wherever the view turned.
  const LayerMask layers =
      VPObjectCaster::InActiveSpace(~LayerMask::Of({GameLayers::kMech, GameLayers::kMechTool}));
  // From where a line from the eye passes the shoulders.
  const auto fromTheShoulders = [&](Vec3 along) {
    const float shoulders = Math::Max(0.0f, Dot(_armsRoot->GetPosition() - origin, along));
    return Ray(origin + along * shoulders, along);
  };
  const auto firstHit = [&](const Ray& fromTheEye) -> std::optional<RayHit> {
    std::vector<RayHit> hits = Physics::RaycastAll(fromTheShoulders(fromTheEye.direction),
                                                   _maxCastDistance, layers, Triggers::Ignore);
    std::ranges::sort(hits, {}, &RayHit::distance);
    for (const RayHit& hit : hits) {
      if (!IsHeldByTheTools(hit)) return hit;
    }
    return std::nullopt;
  };
  // A thing beside the dot where the dot is on none, such as a larva that crawls by it: the arms
  // and the tools that follow the dot's line turn onto it.
  const auto isAThing = [](const RayHit& hit) {
    return static_cast<bool>(VPObject::TryGetObjectByCollider(hit.collider));
  };
  line = fromTheShoulders(direction);
  const std::optional<RayHit> hit = FindNearTheDot(Ray(origin, direction), firstHit, isAThing);
  if (!hit) {
    aimedObject = nullptr;
    return origin + direction * _maxCastDistance;
  }
  aimedObject = VPObject::TryGetObjectByCollider(hit->collider);
  if (aimedObject) line = fromTheShoulders((hit->point - origin).Normalized());
  return hit->point;
}

bool VP2DMechArmController::IsHeldByTheTools(const RayHit& hit) {
  const Ref<VPObject> object = VPObject::TryGetObjectByCollider(hit.collider);
  if (!object || !object->isGrabbed) return false;
  return std::ranges::any_of(object->grabbers, [](const Ref<IGrabber>& grabber) {
    return grabber && grabber->GetMb().As<VPTool>();
  });
}

}  // namespace vp
