#pragma once

#include <array>

#include "engine/math/geometry.h"
#include "game/core/math/vp_transform.h"
#include "game/shell/input/vp_input.h"

namespace vp {

class Base2dMechArmInputProvider;
class MechHandManager;
class VPObject;
struct RayHit;

/// Lends the real mech's arms and tools to the third-person mech, and aims them along a ray. While
/// a rhythm song plays, the mouse (or the right stick) moves one hand about a plane in front of the
/// mech, the one on the side where it is, as a headset player's hand strikes the notes; while the
/// mech holds a puppet's mouth wide open, it waves the puppet's hand about its place, as a headset
/// player swings the puppet to make it sing. Otherwise a held key stretches both hands out along
/// their aim and the mouse sweeps them across the view, as a headset player reaches out and rubs
/// with what the claw holds.
class VP2DMechArmController final : public Component {
 public:
  /// A rhythm song plays: the mouse moves a hand to its notes, and the camera holds still meanwhile
  /// so that the mouse is free for the hand.
  static bool IsReachingForNotes();
  /// A song's stage has brought the mech before its lanes, and the song is yet to begin, or has
  /// started and its first beat is still to come: the mech holds there as in the song.
  static bool IsAwaitingASong();
  /// The puppet's mouth is held wide: the mouse waves its hand, and the camera holds still.
  static bool IsWavingPuppet();
  /// The puppet's glob is drawn back, as its stick is pulled: the mouse draws it, and the arms hold
  /// their aim meanwhile, so that the lob goes where the view looked as the draw began.
  static bool IsDrawingAGlob();
  /// The reach-out key is held: the mouse sweeps the stretched-out hands, and the camera holds
  /// still.
  static bool IsReachingOut();
  /// Any of these: the mouse works a hand, not the view.
  static bool IsMovingAHand() {
    return IsReachingForNotes() || IsWavingPuppet() || IsReachingOut();
  }

  void UpdateArms();
  /// What the arms aim at, under the dot, as they last aimed: nothing where the dot is on the sky
  /// or on what the tools hold.
  Ref<VPObject> GetObjectAtTheDot() const { return aimedObject; }
  /// Where the arms aim, on it or as far as they look.
  Vec3 GetAimPoint() const { return heldAim; }
  /// The dot's line from where the arms begin, along which the aim point was found; held with it.
  Ray GetAimRay() const { return heldAimRay; }
  /// On to the hand's next tool. A press that comes while that arm still swaps waits for the swap
  /// to end, as a player who presses the key twice means two changes.
  void IterateTool(VPInput::Hand hand);
  /// Held to the left (-1) or the right (1), both hands turn that way about their aim, as far as a
  /// wrist turns, and tip what their tools hold; let go (0), they turn back level. Call it every
  /// frame before `UpdateArms`.
  void TipHands(float direction);
  /// Crosswise, which scenes rely on: the right hand follows `_leftHandTarget`.
  Ref<Transform> GetHandTarget(VPInput::Hand hand) const {
    return hand == VPInput::Hand::right ? _leftHandTarget : _rightHandTarget;
  }

 private:
  VP_DESCRIBED(VP2DMechArmController);

  void WhenWoken() override;
  void WhenDisabled() override;
  /// Also keeps the object that it finds there, in `aimedObject`, and the line that it looked
  /// along, in `line`.
  Vec3 FindAimPoint(Ray& line);
  static bool IsHeldByTheTools(const RayHit& hit);
  /// Makes the tool changes that wait, on each arm that is ready for a swap.
  void ChangeWaitingTools();
  void ReachForNotes();
  void WavePuppet(VPInput::Hand waving);
  /// Moves `reach` as far as the mouse has moved this frame, within the box.
  void FollowTheMouse(Vec2 lowest, Vec2 highest);
  /// Out along the aim while the reach-out key is held, and swept by the mouse; back to their rests
  /// once it is let go. Aims them.
  void ReachOut(Vec3 aimPoint);
  void AimHands(Vec3 aimPoint);
  Vec3& RestOf(VPInput::Hand hand) { return hand == VPInput::Hand::left ? leftRest : rightRest; }

  Ref<Transform> _armsRoot;  // where the shoulders go
  Ref<Transform> _leftHandTarget;
  Ref<Transform> _rightHandTarget;
  Ref<Base2dMechArmInputProvider> _armInput;
  float _maxCastDistance = 35.0f;

  Ref<MechHandManager> _handManager;
  VPTransform shouldersHome;  // their local pose on the real mech
  Vec3 leftRest;              // the hand targets' local positions when they wake
  Vec3 rightRest;
  float tip = 0.0f;  // degrees that both hands are turned about their aim, to the right
  Vec3 heldAim;      // where the arms aim: the dot's point, held while a glob is drawn back
  Ray heldAimRay;    // the line that found it
  Ref<VPObject> aimedObject;  // what lies there
  Vec2 reach;  // where the hand that the mouse moves is, in metres right and up: the reaching one
               // from between the two rests, in the plane where it strikes; the waving one from
               // its own rest; both stretched-out ones from where they reach
  float stretch = 0.0f;                     // metres that both hands reach out along their aim
  std::array<int, 2> waitingToolChanges{};  // presses that wait for the arm's swap, left and right
};

}  // namespace vp
