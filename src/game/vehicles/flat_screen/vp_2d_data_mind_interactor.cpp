/*
 * Runs the flat-screen pointer: once a frame it reads the input, finds what lies under the dot and
 * lets a click send a free hand there. EveryFrame sets the order: it fills _handInputs, Point
 * picks _mostRecentTarget and may spend the press on it through HandleClick, the dot's look and
 * the reach flags follow, and both hands then update from the same inputs. IsOnAHeldHandle and
 * IsOnABatteryLead answer from the state that this leaves behind, while the swing, spray and port
 * queries work from the caster's ray at the moment they are asked.
 */
#include "game/vehicles/flat_screen/vp_2d_data_mind_interactor.h"

#include <array>
#include <span>

#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"

#include "engine/scene/prelude.h"
#include "game/core/game_layers.h"
#include "game/mech/fire/fire_extinguisher.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/transition/mind_mech_arm_lever.h"
#include "game/objects/controls/knob_behavior.h"
#include "game/objects/hands/vp_object_caster.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/input/flat_screen/vp_2d_input.h"
#include "game/story/wrist/notification_system.h"
#include "game/tools/batteries/battery.h"
#include "game/tools/batteries/battery_port.h"
#include "game/vehicles/flat_screen/vp_2d_data_body_controller.h"
#include "game/vehicles/flat_screen/vp_2d_data_mind_hand_control.h"

namespace vp {

VP_DESCRIBE(VP2DDataMindInteractor, Component) {
  VP_FIELDS(_caster, _player, _leftHandControl, _rightHandControl, _aimDot, _inReachLook,
            _inReachScale);
  VP_READOUT("isShowingReach", self._isShowingReach);
  VP_READOUT("isBeyondReach", self._isBeyondReach);
  // Worked out anew from the ray, unlike the two flags above, which EveryFrame stores.
  VP_READOUT("isOnAPortForTheBattery", self.IsOnAPortForTheBattery());
}

// The flat-screen player must already be in place here, which is why VP2DInitializer has an order
// of -1000: otherwise the hands would register with the headset's player, which it switches off.
void VP2DDataMindInteractor::WhenWoken() {
  VPGlobals::GetPlayer()->RegisterDataHand(*_leftHandControl);
  VPGlobals::GetPlayer()->RegisterDataHand(*_rightHandControl);
}

// Where this leaves _2dInput null, the swing, throw and tool-change inputs simply read false in
// EveryFrame.
void VP2DDataMindInteractor::WhenStarted() { _2dInput = VPInput::instance.As<IVP2DInput>(); }

void VP2DDataMindInteractor::PutDownWhatIsCarried() {
  _rightHandControl->PutDown();
  _leftHandControl->PutDown();
}

void VP2DDataMindInteractor::OverridePlayerSpeed(float amount) {
  _player->SetOverrideMovementSpeed(amount);
}

// The target alone is not enough: Point does not run while both hands are busy, so
// _mostRecentTarget then keeps an old value, and only _isShowingReach tells that it is out of
// date.
bool VP2DDataMindInteractor::IsOnAHeldHandle() const {
  return _isShowingReach && _mostRecentTarget &&
         _mostRecentTarget->GetMode() == VP2DInteractableMode::Fixed;
}

void VP2DDataMindInteractor::SetLayer(const IVP2DInteractable& interactable, int layer) {
  for (Ref<Collider> collider : interactable.GetColliders()) {
    if (collider) collider->GetSceneObject()->SetLayer(layer);
  }
}

void VP2DDataMindInteractor::EveryFrame() {
  constexpr auto kGrab = VPInput::Intent::Grab;
  // Both hands get this one set, so the left hand too works from the right hand's grab button.
  _handInputs = {
      ._getGrabDown = VPInput::GetButtonDown(kGrab, VPInput::Hand::right),
      ._getGrabUp = VPInput::GetButtonUp(kGrab, VPInput::Hand::right),
      ._getGrab = VPInput::GetButton(kGrab, VPInput::Hand::right),
      ._getSwingDown = _2dInput && _2dInput->Get2DButtonDown(Intent2D::SwingHeld),
      ._getThrowDown = _2dInput && _2dInput->Get2DButtonDown(Intent2D::ThrowHeld),
      ._grabPullsTrigger = VPInput::GetTrigger(VPInput::Hand::right) > 0.0f,
      ._getChangeToolDown = {_2dInput && _2dInput->Get2DButtonDown(Intent2D::ChangeToolLeft),
                             _2dInput && _2dInput->Get2DButtonDown(Intent2D::ChangeToolRight)},
      ._aim = _caster->GetRay(),
      ._reach = _caster->_maxDistance};
  // While the wrist menu is up, a click chooses in it, and not what lies behind it.
  const Ref<NotificationSystem> watch = NotificationSystem::instance;
  // Only the press is dropped. The release and the held state still reach the hands.
  if (watch && watch->IsMenuUp()) _handInputs._getGrabDown = false;
  // Taken before Point, whose click may fill the last free hand: the dot then keeps its in-reach
  // look for the rest of this frame and loses it in the next.
  const bool isAHandFree = _rightHandControl->IsAvailable() || _leftHandControl->IsAvailable();
  if (isAHandFree) Point();
  ShowReach(isAHandFree && _mostRecentTarget);
  _isBeyondReach = isAHandFree && !_mostRecentTarget && LooksBeyondReach();
  _oldTarget = _mostRecentTarget;
  _rightHandControl->UpdateHand(_handInputs);
  _leftHandControl->UpdateHand(_handInputs);
}

void VP2DDataMindInteractor::Point() {
  RayHit hit;
  // The second call puts what it finds into _mostRecentTarget, so a miss in either must clear it,
  // or the last frame's target would still count as under the dot.
  if (!_caster->SearchForObject(hit) || !_caster->IsVP2DInteractable(_mostRecentTarget)) {
    _mostRecentTarget = nullptr;
    return;
  }
  if (IsUntakeablePart(*_mostRecentTarget)) TakeWhatItIsPartOf(hit);
  // A thing that no hand may take now, as a control that the story has locked, is not offered:
  // the dot showed it within reach, and a player clicked it again and again to no effect.
  // Nor is a ring in its hand already, where the click went nowhere and the ring stayed held.
  if (IsUntakeablePart(*_mostRecentTarget) || IsARingInItsHand(*_mostRecentTarget)) {
    _mostRecentTarget = nullptr;
    return;
  }
  // The press is spent only here, once a target has passed every check. A click on empty space or
  // on a refused target stays in _handInputs for the hands' own update, and a spent one does not
  // reach them.
  if (_handInputs.ConsumeGrabDown()) HandleClick(*_mostRecentTarget, hit);
}

bool VP2DDataMindInteractor::IsOnAThingBeyondASwing() const {
  return VP2DDataMindHandControl::IsBeyondSwingReach(_caster->GetRay());
}

bool VP2DDataMindInteractor::IsOnAThingBeyondTheSpray() const {
  for (const Ref<VP2DDataMindHandControl>& hand : {_rightHandControl, _leftHandControl}) {
    const Ref<VPObject> carried = hand ? hand->GetGrabbedObject() : nullptr;
    const Ref<FireExtinguisher> extinguisher =
        carried ? carried->FindInParents<FireExtinguisher>() : nullptr;
    // The search through the parents also finds the extinguisher from another part of it, so the
    // comparison lets only the hand that carries extinguisherObject itself count.
    if (extinguisher && extinguisher->extinguisherObject == carried) {
      return VP2DDataMindHandControl::IsBeyondSprayReach(_caster->GetRay(), *extinguisher);
    }
  }
  return false;
}

bool VP2DDataMindInteractor::CarriesABattery() const {
  const auto carriesABattery = [](const VP2DDataMindHandControl& hand) {
    const Ref<VPObject> carried = hand.GetGrabbedObject();
    return carried && carried->FindComponent<Battery>();
  };
  return carriesABattery(*_rightHandControl) || carriesABattery(*_leftHandControl);
}

bool VP2DDataMindInteractor::IsOnAPortForTheBattery() const {
  if (!CarriesABattery()) return false;
  return static_cast<bool>(
      VP2DDataMindHandControl::FindFreePortAtTheDot(_caster->GetRay(), _caster->_maxDistance));
}

bool VP2DDataMindInteractor::IsOnAPortForTheBatteryBeyondReach() const {
  // The longer search below would find a near port as well, so those within reach are ruled out
  // first, and the two port queries are not both true for the same ray.
  if (!CarriesABattery() || IsOnAPortForTheBattery()) return false;
  return static_cast<bool>(VP2DDataMindHandControl::FindFreePortAtTheDot(
      _caster->GetRay(), VP2DDataMindHandControl::kPortSight));
}

bool VP2DDataMindInteractor::IsOnABatteryLead() const {
  if (!_isShowingReach || !_mostRecentTarget) return false;
  const Ref<VPObject> object = _mostRecentTarget->GetMb().As<VPObject>();
  return object && object->FindComponent<KnobBehavior>();
}

bool VP2DDataMindInteractor::LooksBeyondReach() const {
  const RayHit hit = Physics::Raycast(_caster->GetRay(), kSightBeyondReach,
                                      VPObjectCaster::InActiveSpace(_caster->_layerMask));
  // What lies within reach is for Point to judge. If it was refused there, coming closer would not
  // help.
  if (!hit || hit.distance <= _caster->_maxDistance) return false;
  // The pointer's layers pass through walls: a thing in the next room lies behind one.
  constexpr LayerMask kSolids =
      LayerMask::Of({GameLayers::kExteriorFixed, GameLayers::kInteriorFixed});
  const RayHit wall = Physics::Raycast(_caster->GetRay(), hit.distance,
                                       VPObjectCaster::InActiveSpace(kSolids), Triggers::Ignore);
  // The margin of kPartReach keeps a thing set against a wall from being hidden by it: for a hit
  // at 5 m, a wall at 4.95 m is not below 4.9 and hides nothing, but one at 4.5 m does.
  if (wall && wall.distance < hit.distance - kPartReach) return false;
  const Ref<IVP2DInteractable> target = hit.collider->FindInParents<IVP2DInteractable>();
  return target && !IsUntakeablePart(*target);
}

bool VP2DDataMindInteractor::IsUntakeablePart(const IVP2DInteractable& target) {
  // Only the Grabbable mode can be refused here. A target of another mode passes even if its
  // object is marked ungrabbable.
  if (target.GetMode() != VP2DInteractableMode::Grabbable) return false;
  const Ref<VPObject> object = target.GetMb().As<VPObject>();
  return object && object->ungrabbable;
}

// Asks only whether the hand on the ring's side is busy, with whatever it holds, since HandleClick
// offers a ring to no other hand.
bool VP2DDataMindInteractor::IsARingInItsHand(const IVP2DInteractable& target) const {
  const Ref<VPObject> object = target.GetMb().As<VPObject>();
  const Ref<MindMechArmLever> lever = object ? object->FindComponent<MindMechArmLever>() : nullptr;
  if (!lever) return false;
  const VP2DDataMindHandControl& hand =
      lever->side == VPInput::Hand::left ? *_leftHandControl : *_rightHandControl;
  return !hand.IsAvailable();
}

// Moves both _mostRecentTarget and the hit onto the thing chosen, so that the hand is sent to a
// point on it. If nothing near can be taken, both stay as they were, and Point's next check drops
// the target.
void VP2DDataMindInteractor::TakeWhatItIsPartOf(RayHit& hit) {
  std::array<Ref<Collider>, kMaxNearParts> found;
  const int count = Physics::OverlapSphere(hit.point, kPartReach, found,
                                           VPObjectCaster::InActiveSpace(_caster->_layerMask));
  float nearest = Math::kInfinity;
  for (const Ref<Collider> collider : std::span(found).first(count)) {
    const Ref<IVP2DInteractable> target = collider->FindInParents<IVP2DInteractable>();
    if (!target || IsUntakeablePart(*target)) continue;
    const Vec3 point = collider->ClosestPoint(hit.point);
    const float distance = Distance(point, hit.point);
    if (distance >= nearest) continue;
    nearest = distance;
    _mostRecentTarget = target;
    hit.point = point;
    hit.collider = collider;
  }
}

void VP2DDataMindInteractor::HandleClick(IVP2DInteractable& target, const RayHit& hit) {
  _oldTarget = nullptr;
  // Nothing takes hold with both hands: such a click only empties them.
  if (target.RequiresTwoHands() && _rightHandControl->CanForceClearHand() &&
      _leftHandControl->CanForceClearHand()) {
    return;
  }
  // An arm ring goes to the hand on its side, which then works that arm's tool.
  if (const Ref<VPObject> object = target.GetMb().As<VPObject>()) {
    if (const Ref<MindMechArmLever> lever = object->FindComponent<MindMechArmLever>()) {
      VP2DDataMindHandControl& hand =
          lever->side == VPInput::Hand::left ? *_leftHandControl : *_rightHandControl;
      if (hand.IsAvailable()) hand.SetActiveInteractable(target, hit);
      return;
    }
  }
  // Point runs only while a hand is free, so if the right one is busy the left one takes the
  // click.
  if (_rightHandControl->IsAvailable()) {
    _rightHandControl->SetActiveInteractable(target, hit);
  } else if (_leftHandControl->IsAvailable()) {
    _leftHandControl->SetActiveInteractable(target, hit);
  }
}

void VP2DDataMindInteractor::ShowReach(bool isInReach) {
  // Acting only on a change protects _plainScale: with a factor of 2, a dot of size 0.01 grows to
  // 0.02, and a second pass would store 0.02 as the plain size and grow it to 0.04.
  if (!_aimDot || isInReach == _isShowingReach) return;
  _isShowingReach = isInReach;
  // The plain size is the dot's own, as it was before it first showed a thing within reach. The
  // look in reach is a part of the dot of its own, shown over it, so that the dot's materials stay
  // those that its space's groups gave it.
  if (isInReach) _plainScale = _aimDot->GetLocalScale();
  if (_inReachLook) _inReachLook->SetEnabled(isInReach);
  _aimDot->SetLocalScale(isInReach ? _plainScale * _inReachScale : _plainScale);
}

}  // namespace vp
