/*
 * Plays in the headset by setting the poses, sticks and buttons of a simulated device. Poses are
 * in tracking space, so places in the game are converted before a hand or the head is sent there.
 * Glide moves one tracked part over time; Reach, Aim and MoveBy build on it, and the acts build on
 * those. Act chooses by one roll and by whether the player is in a menu, in the mech or in the
 * data body, while Rehearse runs a fixed series without fumbles. Grips, triggers and poses last
 * beyond an act until a later step or Rest changes them.
 */
#include "game/soak/headset_player.h"

#include "engine/render/camera.h"
#include "engine/scene/prelude.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

using enum ControllerButton;

constexpr float kArmLength = 1.1f;  // metres from the head, leaning included
constexpr int kMostToolsOnAnArm = 3;
constexpr Vec3 kCockpit{0.0f, 0.0f, 4.25f};

SimulatedHeadset& Device() { return SimulatedHeadset::Get(); }
TrackedPart HandOf(Side side) {
  return side == Side::Left ? TrackedPart::LeftHand : TrackedPart::RightHand;
}
Vec3 GetHead() { return Device().GetNextPose(TrackedPart::Head).position; }
/// Empty while the player scene is being replaced.
Ref<VPPlayer> FindRig() { return VPGlobals::GetPlayerGlobals() ? VPGlobals::GetPlayer() : nullptr; }

/// From the coordinates that the data body lives in, or else from those of the view.
Vec3 ToTrackingSpace(Vec3 point, bool isInterior) {
  const Ref<VPPlayer> player = FindRig();
  const Ref<Camera> camera = Camera::GetMain();
  // The parent of the camera serves points of the view, and also interior points while there is no
  // player. Without a camera either, the point is returned unconverted.
  Ref<Transform> space = camera ? camera->GetTransform()->GetParent() : nullptr;
  if (isInterior && player) space = player->playerRoot;
  return space ? space->InverseTransformPoint(point) : point;
}

/// Flat, in tracking space.
Vec3 GetWayTo(Vec3 interiorPoint) {
  const Vec3 way = ToTrackingSpace(interiorPoint, true) - GetHead();
  return {way.x, 0.0f, way.z};
}

bool IsSwitchingBodies() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  // False without a mech, so a wait for the end of the switch does not hang while the mech is
  // replaced.
  return mech && mech->transitioner->IsPlayingTransition();
}

}  // namespace

void HeadsetPlayer::Act() {
  fumblesPerSecond = Pick<float>({0.0f, 0.0f, 0.5f, 4.0f});
  if (Chance(0.7f)) Rest();
  // One roll decides, and the limits add up. 12% flail and 2% lose a controller; a menu then gets
  // 46% clicks and 40% menu button. Outside menus 3% go to the menu button. In the mech follow 8%
  // leaving, 10% striding, 10% vacuuming and 55% tools. In the data body follow 5% teleporting,
  // 33% handling, 10% driving, 12% steering and 23% possessing.
  const float roll = dice.Value();
  if (roll < 0.12f) return Flail();
  if (roll < 0.14f) return LoseController();
  if (IsInMenu()) return roll < 0.6f ? ClickInMenu() : TapMenuButton();
  if (roll < 0.17f) return TapMenuButton();
  if (IsPossessing()) {
    if (roll < 0.25f) return LeaveMech();
    if (roll < 0.35f) return Stride();
    if (roll < 0.45f) return VacuumAndGrind();
    const Side side = PickSide();
    // No return here: from 0.45 to 0.75 the tool is swapped and then used with the same arm, above
    // that it is only used.
    if (roll < 0.75f) SwapTool(side);
    return UseTool(side);
  }
  if (roll < 0.22f) return Teleport();
  if (roll < 0.55f) return HandleSomething();
  // The acts that remain work on the controls of the cockpit, which the hands reach only from
  // there.
  GoTo(kCockpit);
  if (roll < 0.65f) return Drive();
  return roll < 0.77f ? Steer() : Possess();
}

void HeadsetPlayer::Rehearse() {
  // Zero also makes the acts careful: Drive, Possess, LeaveMech and SwapTool read it and then
  // avoid the hasty variants.
  fumblesPerSecond = 0.0f;
  Drive();
  Rest();
  Possess();
  Rest();
  // One round per tool that an arm can hold, so that the right arm gets through its whole set.
  for (int i = 0; i < kMostToolsOnAnArm; ++i) {
    Tap(Side::Left, Primary);
    SwapTool(Side::Right);
    // Held while the right arm works, so both arms are busy at once. The Rest below releases it.
    Device().SetTrigger(Side::Left, 1.0f);
    UseTool(Side::Right);
    Rest();
  }
  LeaveMech();
}

void HeadsetPlayer::TapMenuButton() {
  Tap(Side::Left, Menu);
  Idle(dice.Range(0.0f, 1.5f));
}

void HeadsetPlayer::Rest() {
  for (Side side : {Side::Left, Side::Right}) {
    // Reconnects first, in case a controller was lost, and then clears its stick and buttons.
    Device().SetConnected(side, true);
    Device().SetStick(side, Vec2::Zero());
    for (ControllerButton button : {Trigger, Grip, Primary, Secondary, StickClick, Menu}) {
      Device().SetButton(side, button, false);
    }
  }
  Device().SetPose(TrackedPart::Head, {SimulatedHeadset::kRestingHead, {}});
  // Also lets a moment pass, so the game gets to see the released state before the next act.
  BringHandsBack();
}

void HeadsetPlayer::Fumble() {
  const Side side = PickSide();
  switch (dice.Range(0, 5)) {
    case 0:
      // Favours the two ends of the range, with a value in between a third of the time.
      return Device().SetTrigger(side, Pick<float>({0.0f, 1.0f, dice.Value()}));
    case 1:
      return Device().SetGrip(side, Pick<float>({0.0f, 1.0f, dice.Value()}));
    case 2:
      return Device().SetStick(side, Chance(0.4f) ? Vec2::Zero() : dice.InUnitCircle());
    case 3:
      return Device().SetButton(
          side, Pick<ControllerButton>({Primary, Secondary, StickClick, StickTouch}), Chance(0.4f));
    default:  // tracking glitches
      return Device().SetPose(HandOf(side), {GetHead() + dice.InUnitSphere(), dice.Rotation()});
  }
}

std::vector<Ref<Transform>> HeadsetPlayer::FindThingsWithin(float range) {
  std::vector<Ref<Transform>> things = FindThings(/*inMech=*/false);
  std::erase_if(things, [range](Ref<Transform> thing) {
    // Measured from the head in tracking space, in the coordinates of the view. An infinite range
    // keeps everything.
    return Distance(ToTrackingSpace(thing->GetPosition(), false), GetHead()) > range;
  });
  return things;
}

void HeadsetPlayer::Tap(Side side, ControllerButton button, float seconds) {
  Device().SetButton(side, button, true);
  Idle(seconds);
  Device().SetButton(side, button, false);
  Idle(0.03f);
}

void HeadsetPlayer::Glide(TrackedPart part, FunctionRef<TrackedPose()> goal, float seconds) {
  const TrackedPose start = Device().GetNextPose(part);
  During(seconds, [&](float done) {
    // The goal is asked for again at each step, so the part follows a moving target. The start
    // stays fixed: halfway through, the part is midway between the start and wherever the goal is
    // now.
    const TrackedPose end = goal();
    Device().SetPose(part, {Lerp(start.position, end.position, done),
                            Slerp(start.rotation, end.rotation, done)});
  });
}

void HeadsetPlayer::MoveBy(Side side, Vec3 offset, float seconds) {
  TrackedPose pose = Device().GetNextPose(HandOf(side));
  pose.position += offset;
  Glide(HandOf(side), [&] { return pose; }, seconds);
}

void HeadsetPlayer::Reach(Side side, Ref<Transform> thing, Vec3 offset) {
  TrackedPose pose = Device().GetNextPose(HandOf(side));
  const auto follow = [&] {
    // If the thing is destroyed on the way, the hand goes on to its last known place.
    if (!thing) return pose;
    // The data body's hands are shown higher than the tracked ones by this offset, so it is taken
    // off to bring the shown hand to the thing.
    const Vec3 place = ToTrackingSpace(thing->GetPosition() + offset, true) -
                       Vec3::Up() * VPPlayer::DataBodyHandsOffset;
    // The hand never goes farther from the head than an arm reaches: for a thing 3 m away it stops
    // after 1.1 m in that direction.
    pose.position = MoveTowards(GetHead(), place, kArmLength);
    return pose;
  };
  Glide(HandOf(side), follow, 0.3f);
  Idle(0.15f);
}

void HeadsetPlayer::Aim(TrackedPart part, Ref<Transform> thing, float seconds) {
  TrackedPose pose = Device().GetNextPose(part);
  const auto follow = [&] {
    // Without a target the part keeps its rotation, and only the time passes.
    if (!thing) return pose;
    pose.rotation =
        Quat::LookRotation(ToTrackingSpace(thing->GetPosition(), false) - pose.position);
    return pose;
  };
  Glide(part, follow, seconds);
}

void HeadsetPlayer::Take(Side side, Ref<Transform> thing) {
  // Opened first, so that closing it at the thing is a new grab. The grip is still closed on
  // return, and letting go is up to the caller.
  Device().SetGrip(side, 0.0f);
  Reach(side, thing);
  Device().SetGrip(side, 1.0f);
  Idle(0.2f);
}

void HeadsetPlayer::BringHandsBack() {
  Device().SetPose(TrackedPart::LeftHand, {SimulatedHeadset::kRestingLeftHand, {}});
  Device().SetPose(TrackedPart::RightHand, {SimulatedHeadset::kRestingRightHand, {}});
  Idle(0.05f);
}

void HeadsetPlayer::WalkTo(Vec3 interiorPoint) {
  constexpr float kNearEnough = 0.3f, kPatience = 4.0f;
  const auto steer = [&] {
    const Vec3 way = GetWayTo(interiorPoint);
    // Possession ends the walk too, since the stick would then move the mech instead of the data
    // body.
    if (Distance(way, Vec3::Zero()) < kNearEnough || IsPossessing()) return true;
    // Forward on the stick follows the view, so the head is turned again at each poll to correct
    // the course.
    Device().SetPose(TrackedPart::Head, {GetHead(), Quat::LookRotation(way)});
    Device().SetStick(Side::Left, {0.0f, 1.0f});
    return false;
  };
  IdleUntil(steer, kPatience);
  // Needed after success and after lost patience alike, or the body would walk on.
  Device().SetStick(Side::Left, Vec2::Zero());
}

// The back rooms lie behind z = -1.1, each with a doorway to the main room.
void HeadsetPlayer::GoTo(Vec3 interiorPoint) {
  constexpr float kBackWall = -1.1f, kDoorway = 1.7f;
  const Ref<VPPlayer> player = FindRig();
  if (!player) return;
  // The head is converted to interior coordinates, in which the walls and the goal are given.
  const Vec3 start = player->playerRoot->TransformPoint(GetHead());
  const bool startsBehind = start.z < kBackWall, endsBehind = interiorPoint.z < kBackWall;
  // A doorway is needed between the main room and a back room, and also between the two back
  // rooms, which lie on either side of x = 0.
  if (startsBehind != endsBehind || (startsBehind && start.x * interiorPoint.x < 0.0f)) {
    const auto pass = [&](float x, float direction) {
      // Two stops, 1 m before and 1 m behind the wall, lead straight through the doorway. From the
      // left back room to the right one: (-1.7, -2.1), (-1.7, -0.1), (1.7, -0.1), (1.7, -2.1) in x
      // and z.
      for (float z : {-direction, direction})
        WalkTo({x < 0 ? -kDoorway : kDoorway, 0, kBackWall + z});
    };
    if (startsBehind) pass(start.x, 1.0f);
    if (endsBehind) pass(interiorPoint.x, -1.0f);
  }
  WalkTo(interiorPoint);
}

void HeadsetPlayer::Flail() {
  Log::Info("Soak: flails");
  fumblesPerSecond = 20.0f;
  for (int moves = dice.Range(2, 10); moves > 0; --moves) {
    const auto part =
        Pick<TrackedPart>({TrackedPart::Head, HandOf(Side::Left), HandOf(Side::Right)});
    // Scattered within a metre of a point 1.3 m above the origin of tracking space.
    const TrackedPose pose{Vec3(0.0f, 1.3f, 0.0f) + dice.InUnitSphere(), dice.Rotation()};
    Glide(part, [&] { return pose; }, dice.Range(0.0f, 0.4f));
  }
}

void HeadsetPlayer::LoseController() {
  const Side side = PickSide();
  Log::Info("Soak: loses a controller");
  Device().SetConnected(side, false);
  Idle(dice.Range(0.0f, 1.0f));
  Device().SetConnected(side, true);
}

void HeadsetPlayer::Teleport() {
  const Side side = PickSide();
  Log::Info("Soak: teleports");
  const Quat direction = Quat::Euler({dice.Range(-20.0f, 50.0f), dice.Range(0.0f, 360.0f), 0.0f});
  Device().SetPose(HandOf(side), {Device().GetNextPose(HandOf(side)).position, direction});
  // In the mech the same button swaps tools, so Act teleports only from the data body.
  Tap(side, Primary, dice.Range(0.1f, 0.7f));
  Idle(0.3f);
}

void HeadsetPlayer::HandleSomething() {
  constexpr float kStandOff = 0.5f;
  const Ref<Transform> thing = Pick(FindThings(/*inMech=*/true));
  if (!thing) return Idle(0.5f);
  Log::Info("Soak: handles {}", thing->GetLabel());
  const Side side = PickSide();
  // Stops half a metre short of the thing, on the side toward the cockpit.
  GoTo(MoveTowards(thing->GetPosition(), kCockpit, kStandOff));
  Reach(side, thing, Vec3::Up() * 0.15f);  // coming from above presses a button
  Take(side, thing);
  if (Chance(0.3f)) Take(side == Side::Left ? Side::Right : Side::Left, thing);
  for (int moves = dice.Range(1, 4); moves > 0; --moves) {
    Device().SetTrigger(side, Chance(0.5f) ? 1.0f : 0.0f);
    MoveBy(side, dice.InUnitSphere() * 0.5f, dice.Range(0.05f, 0.5f));
  }
  if (Chance(0.2f)) Glide(HandOf(side), [] { return TrackedPose{GetHead(), {}}; }, 0.3f);
  // Otherwise the thing stays in the hand, and the next act may begin with it.
  if (Chance(0.7f)) Device().SetGrip(side, 0.0f);
}

void HeadsetPlayer::Drive() {
  Log::Info("Soak: drives");
  const bool isCareful = fumblesPerSecond == 0.0f;
  Take(Side::Right, FindNamed("Throttle knob"));
  // A careful drive always pushes forward by at least 0.1; a careless one may also pull back.
  MoveBy(Side::Right, Vec3::Forward() * dice.Range(isCareful ? 0.1f : -0.2f, 0.35f), 0.3f);
  Device().SetTrigger(Side::Right, Chance(0.4f) ? 1.0f : 0.0f);
  Idle(dice.Range(0.3f, 1.5f));
  if (Chance(0.6f)) MoveBy(Side::Right, Vec3::Forward() * -0.3f, 0.2f);
}

void HeadsetPlayer::Steer() {
  const auto control = Pick<std::string_view>({"Left pulley", "Right pulley", "Jump plunger"});
  Log::Info("Soak: pulls the {}", control);
  const Side side = PickSide();
  const Ref<Transform> mount = FindNamed(control);
  // The named mount is not what the hand grabs; that is the object below it. If either is missing,
  // Take closes the hand where it is.
  const Ref<VPObject> grip = mount ? mount->FindInChildren<VPObject>() : nullptr;
  Take(side, grip ? grip->GetTransform() : nullptr);
  // The plunger is pulled up and the pulleys down.
  MoveBy(side, Vec3::Up() * (control == "Jump plunger" ? 0.3f : -0.4f), 0.3f);
  Device().SetTrigger(side, Chance(0.4f) ? 1.0f : 0.0f);
  Idle(dice.Range(0.1f, 2.0f));
  Device().SetGrip(side, 0.0f);
}

void HeadsetPlayer::Possess() {
  Log::Info("Soak: possesses");
  // Crossed hands grab the lever of the other side, which only happens in careless play.
  const bool isCrossed = fumblesPerSecond > 0.0f && Chance(0.3f);
  if (Chance(0.5f))
    Take(Side::Left, FindNamed(isCrossed ? "Right arm lever/Grip" : "Left arm lever/Grip"));
  Take(Side::Right, FindNamed(isCrossed ? "Left arm lever/Grip" : "Right arm lever/Grip"));
  // The tools also work from the levers.
  if (fumblesPerSecond > 0.0f && Chance(0.4f)) {
    SwapTool(Side::Right);
    Tap(Side::Right, Trigger, dice.Range(0.1f, 1.0f));
  }
  Tap(Side::Right, Secondary, 0.3f);
  // Waits for the switch of bodies, at most three seconds, because the hands should move only once
  // the mech follows them.
  IdleUntil([] { return !IsSwitchingBodies(); }, 3.0f);
  // A small move of both hands unfolds both arms.
  for (Side side : {Side::Left, Side::Right}) MoveBy(side, {0.0f, 0.2f, 0.1f}, 0.15f);
}

void HeadsetPlayer::LeaveMech() {
  Log::Info("Soak: leaves the mech");
  // The button has to be held to leave. A careful player holds it for at least 1.2 s, a careless
  // one may let go too early.
  Tap(PickSide(), Secondary, dice.Range(fumblesPerSecond > 0.0f ? 0.0f : 1.2f, 1.5f));
}

void HeadsetPlayer::SwapTool(Side side) {
  Log::Info("Soak: swaps a tool");
  Tap(side, Primary);
  // A careful player gives the swap a full second; a careless one may act in the middle of it.
  Idle(fumblesPerSecond > 0.0f ? dice.Range(0.0f, 1.0f) : 1.0f);
}

void HeadsetPlayer::UseTool(Side side) {
  // Mostly something within 12 m, but once in five times anything at all, however far.
  const auto things = FindThingsWithin(Chance(0.8f) ? 12.0f : Math::kInfinity);
  const Ref<Transform> target = Pick(things);
  Log::Info("Soak: uses a tool on {}", target ? target->GetLabel() : "nothing");
  MoveBy(side, Vec3::Up() * 0.15f, 0.1f);  // an arm stays folded until its hand moves
  Aim(HandOf(side), target, 0.2f);
  Tap(side, Trigger, dice.Range(0.05f, 1.5f));
  if (Chance(0.5f)) {
    Device().SetStick(side, {0.0f, Chance(0.5f) ? 1.0f : -1.0f});
    MoveBy(side, dice.InUnitSphere() * 0.3f, dice.Range(0.1f, 0.8f));
    Device().SetStick(side, Vec2::Zero());
    Idle(0.1f);
    // Sweeps from one target to another with the trigger down, and leaves it down at the end.
    Device().SetTrigger(side, 1.0f);
    Aim(HandOf(side), Pick(things), 0.4f);
  }
}

void HeadsetPlayer::VacuumAndGrind() {
  constexpr int kSweeps = 8;
  Log::Info("Soak: vacuums");
  // Caps the rate, since frequent fumbles would spoil the sweeps.
  fumblesPerSecond = Math::Min(fumblesPerSecond, 0.5f);
  MoveBy(Side::Right, Vec3::Up() * 0.15f, 0.1f);
  // At most four swaps, one more than an arm has tools, so the search ends even without the
  // vacuum. The sweeps then use whatever is in hand.
  for (int i = 0; i <= kMostToolsOnAnArm && !FindNamed("Shop-vac"); ++i) SwapTool(Side::Right);
  for (int i = 0; i < kSweeps; ++i) {
    Device().SetTrigger(Side::Right, 1.0f);
    Aim(TrackedPart::RightHand, Pick(FindThingsWithin(7.0f)), 0.3f);
    Idle(0.5f);
  }
  if (Chance(0.4f)) return;
  Log::Info("Soak: grinds");
  // Releases the trigger and brings the hands back before the mech is left.
  Rest();
  LeaveMech();
  IdleUntil([] { return !IsSwitchingBodies(); }, 3.0f);
  const Ref<Transform> button = FindNamed("Grinder button/Cap");
  if (button) GoTo(button->GetPosition() + Vec3::Forward() * 0.6f);
  for (int presses = 0; presses < 3; ++presses) {
    // Above the button, then 0.05 below its position: the hand comes down through the cap, and
    // that presses it. If there is no button, the hand stays put.
    Reach(Side::Right, button, Vec3::Up() * 0.15f);
    Idle(1.5f);
    Reach(Side::Right, button, Vec3::Up() * -0.05f);
  }
}

void HeadsetPlayer::Stride() {
  Log::Info("Soak: strides");
  // The head is turned first, since the stick drives the mech where the player looks.
  Aim(TrackedPart::Head, Pick(FindThings(/*inMech=*/false)), 0.2f);
  Device().SetStick(Side::Left, {0.0f, 1.0f});
  Idle(dice.Range(0.3f, 2.0f));
  Device().SetStick(Side::Left, Vec2::Zero());
}

void HeadsetPlayer::ClickInMenu() {
  for (int clicks = dice.Range(1, 5); clicks > 0; --clicks) {
    const Ref<Transform> button = Pick(FindMenuButtons());
    Log::Info("Soak: clicks {}", button ? button->GetLabel() : "nothing");
    // Without a button the hand keeps its direction, and the trigger is pulled all the same.
    Aim(TrackedPart::RightHand, button, 0.2f);
    Tap(Side::Right, Trigger);
    Idle(dice.Range(0.0f, 0.4f));
  }
}

}  // namespace vp
