/*
 * Closes two jaws with the trigger and carries what they catch between them. Tick turns input into
 * a goal, and EveryPhysicsStep moves the clamp value towards it, derives the jaw angle, looks for
 * something to pick up or a reason to drop, and then poses both jaws. Grab records the object's
 * pose under the tool, and ExecuteCustomGrabLogic steers the object back to that pose, the harder
 * the more the jaws are shut.
 */
#include "game/tools/clamp/clamp_tool.h"

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(ClampTool::ClampInfo) { VP_FIELDS(Rigidbody, Collider, BoxCheck); }

VP_DESCRIBE(ClampTool, VPTool) {
  VP_FIELDS(_selfHitHaptics, _massLimit, _pickupMask, _maxRot, _clamps);
}

namespace {

constexpr float MOVE_FORCE = 50.0f;
constexpr float OBJ_ROT_FORCE = 30.0f;
constexpr float kLeastGain = 10.0f;
constexpr float kMaxClosingPerStep = 0.1f;
/// A held object stops the jaws at this share of the angle at which they caught it.
constexpr float kSqueeze = 0.75f;

}  // namespace

void ClampTool::WhenLoaded() {
  // The jaws are addressed as 0 and 1 and turned by opposite angles, so the rest relies on there
  // being exactly two.
  if (_clamps.size() != 2) Fail("_clamps must list two jaws");
}

void ClampTool::WhenStarted() {
  // Without a parent, the jaws are not carried along by the tool. EveryPhysicsStep has to place
  // them, and SetJawsActive has to show and hide them.
  for (const ClampInfo& jaw : _clamps) jaw.Rigidbody->GetTransform()->SetParent(nullptr);
  Physics::IgnoreCollision(*_clamps.at(0).Collider, *_clamps.at(1).Collider);
  // As a child of the tool, this transform moves with it, so a pose stored at the grab stays fixed
  // relative to the tool.
  _initialObjectTransform =
      SceneObject::Create("initialPickupRotation", GetTransform())->GetTransform();
}

void ClampTool::EquipTool() {
  VPTool::EquipTool();
  SetJawsActive(true);
}

void ClampTool::UnequipTool() {
  VPTool::UnequipTool();
  SetJawsActive(false);
}

void ClampTool::SetJawsActive(bool active) {
  for (const ClampInfo& jaw : _clamps) jaw.Rigidbody->GetSceneObject()->SetActive(active);
}

void ClampTool::Tick(VPInput::Hand hand) {
  VPTool::Tick(hand);
  const bool isHeld = VPInput::GetButton(VPInput::Intent::PrimaryToolAction, hand);
  // The share of the remaining way grows with the frame time: at 0.0025 seconds, a held button
  // covers half of it.
  _goalValue = Math::Lerp(_goalValue, isHeld ? 1.0f : VPInput::GetTrigger(hand),
                          Time::Delta() * (isHeld ? 200.0f : 150.0f));
}

void ClampTool::HandleSelfCollisionEnter(const Collision& collision) {
  if (const auto pulse = _selfHitHaptics.GetPulse(collision)) HandleTriggeredHapticThing(*pulse);
}

void ClampTool::EveryPhysicsStep() {
  const float previousClench = _clenchVal;
  // At 0.1 a step, the jaws need about ten physics steps to go from open to shut, however fast the
  // trigger is pulled.
  _clampVal = Math::MoveTowards(_clampVal, _goalValue, kMaxClosingPerStep);
  // Zero clamp gives the full opening and one gives 0 degrees. An object caught at 20 degrees
  // holds the jaws at 15 or more; with nothing held, _clenchAtGrab is 0 and they can shut fully.
  _clenchVal = Math::Clamp(Math::Lerp(_maxRot, 0.0f, _clampVal), _clenchAtGrab * kSqueeze, _maxRot);

  if (grabbedObject) {
    grabbedObject->GrabFixedUpdate();
    CheckForDrop();
  } else if (_clenchVal < _maxRot - 1.0f && _clenchVal < previousClench) {
    CheckForPickup();
  }

  const Transform& tool = *GetTransform();
  // The jaws mirror each other about the tool's right axis: a clench of 20 turns the first by -20
  // degrees and the second by 20.
  float angle = -_clenchVal;
  for (const ClampInfo& jaw : _clamps) {
    RigidBody& body = *jaw.Rigidbody;
    body.SetMaxAngularSpeed(Math::kInfinity);
    body.SetKinematic(true);
    body.MoveRotation(Quat::AngleAxis(angle, tool.GetRight()) * tool.GetRotation());
    body.MovePosition(tool.GetPosition());
    angle = -angle;
  }
}

std::span<const Ref<Collider>> ClampTool::FindTouched(ClampInfo& jaw) const {
  const VPTransform pose = *jaw.Rigidbody->GetTransform();
  const int found =
      Physics::OverlapBox(pose.TransformPoint(jaw.BoxCheck.center), jaw.BoxCheck.extents,
                          pose.rotation, jaw.OverlapBoxResults, _pickupMask, Triggers::Ignore);
  return std::span(jaw.OverlapBoxResults).first(found);
}

Ref<VPObject> ClampTool::ObjectOf(Ref<Collider> collider) const {
  // A jaw's own collider must not pass for something it touches, or it could be picked up or keep
  // a hold alive.
  if (collider == _clamps.at(0).Collider || collider == _clamps.at(1).Collider) return nullptr;
  return VPObject::TryGetObjectByCollider(collider);
}

void ClampTool::CheckForPickup() {
  // Each jaw fills its own result buffer, so this span stays valid while the other jaw is queried
  // in the loop.
  const auto opposite = FindTouched(_clamps.at(1));
  for (Ref<Collider> collider : FindTouched(_clamps.at(0))) {
    const Ref<VPObject> obj = ObjectOf(collider);
    if (!obj || obj->isInside || !obj->rb || obj->rb->GetMass() > _massLimit) continue;
    if (std::ranges::any_of(opposite, [&](auto other) { return ObjectOf(other) == obj; })) {
      Grab(*obj, Vec3::Zero(), false);
      return;
    }
  }
}

void ClampTool::CheckForDrop() {
  for (ClampInfo& jaw : _clamps) {
    // The hold lasts while each jaw touches some object; one jaw without contact is enough to
    // drop.
    if (std::ranges::none_of(FindTouched(jaw), [&](auto other) { return bool(ObjectOf(other)); })) {
      Drop(false);
      return;
    }
  }
}

void ClampTool::Grab(VPObject& obj, Vec3 /*grabPoint*/, bool /*playSound*/) {
  // Stored before GrabInitialize, since GetGrabAnchor answers from this pose. If the object
  // refuses the grab, nothing is held and the jaw limit stays unset.
  _initialObjectTransform->SetPose(obj.GetTransform()->GetPosition(),
                                   obj.GetTransform()->GetRotation());
  if (!obj.GrabInitialize(*this)) return;
  grabbedObject = obj;
  _clenchAtGrab = _clenchVal;
  HandleTriggeredHapticThing(0.75f, HapticsPriority::BackgroundAdd);
  obj.rb->SetMaxAngularSpeed(Math::kInfinity);
  OnGrab.Raise(*this, obj);
}

void ClampTool::Drop(bool /*playSound*/) {
  _clenchAtGrab = 0.0f;
  // Cleared before the release is announced, so a nested Drop finds nothing to release a second
  // time.
  const Ref<VPObject> obj = std::exchange(grabbedObject, nullptr);
  if (!obj) return;
  HandleTriggeredHapticThing(0.25f, HapticsPriority::BackgroundAdd);
  obj->GrabRelease(*this);
  OnRelease.Raise(*this, obj);
}

VPTransform ClampTool::GetGrabAnchor() const {
  return _initialObjectTransform ? *_initialObjectTransform : *GetTransform();
}

VPTransform ClampTool::GetHeldObjectAnchor() const {
  return grabbedObject ? VPTransform(*grabbedObject->GetTransform()) : GetGrabAnchor();
}

void ClampTool::ExecuteCustomGrabLogic() {
  if (!grabbedObject) return;
  RigidBody& body = *grabbedObject->rb;
  const VPTransform goal = GetGrabAnchor();
  const VPTransform held = GetHeldObjectAnchor();
  // The gain runs from 10 with open jaws to 60 with shut ones. At half clamp it is 35, so an
  // object 0.1 units off moves back at 3.5 units a second.
  body.SetVelocity((goal.position - held.position) * (_clampVal * MOVE_FORCE + kLeastGain));

  float degrees = 0.0f;
  Vec3 axis;
  (goal.rotation * held.rotation.Inverse()).ToAngleAxis(degrees, axis);
  // DeltaAngle makes the object turn the short way: 350 degrees becomes -10. The change in spin
  // per call is limited to between 10 and 40, and is 25 at half clamp.
  body.SetAngularVelocity(MoveTowards(body.GetAngularVelocity(),
                                      axis * Math::DeltaAngle(0.0f, degrees),
                                      _clampVal * OBJ_ROT_FORCE + kLeastGain));
}

}  // namespace vp
