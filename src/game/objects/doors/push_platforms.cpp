/*
 * Lets pressure plates raise a door in steps or switch a moving platform. A trigger volume tells
 * its plate of bodies that enter and leave, and the plate passes each push or release on at once,
 * before it has itself moved. The door keeps a count of pushes and seeks the height band for that
 * count every frame, until a rise on the top level latches it open.
 */
#include "game/objects/doors/push_platforms.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "engine/ui/image.h"
#include "game/core/components/motion/moving_platform.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

/// The band of local heights in which the door comes to rest.
struct DoorLevel {
  // Between the two heights the door stays still. With one push, a door at 0.3 rises, one at 0.8
  // sinks and one at 0.55 rests. The gap keeps the door from jittering while a frame's step is
  // shorter than it.
  float risesBelow;
  float sinksAbove;
  std::string_view risingMessage;
};

/// By the number of pushes.
constexpr DoorLevel kDoorLevels[] = {
    {-Math::kInfinity, 0.0f, {}},
    {0.5f, 0.6f, "FirstPush"},
    {1.0f, 1.1f, "SecondPush"},
    {2.0f, Math::kInfinity, {}},
};
constexpr int kTopLevel = std::size(kDoorLevels) - 1;
constexpr float kOpenHeight = 1.8f;

constexpr float kBottomTolerance = 0.001f;

// The mech is known by the object of its body hit detector. Without a mech or a detector, no
// collider matches.
bool IsMechBody(const Collider& collider) {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  return mech && mech->bodyHitDetector &&
         mech->bodyHitDetector->GetSceneObject() == collider.GetSceneObject();
}

}  // namespace

VP_DESCRIBE(DoorOpen, Component) {
  VP_FIELDS(speed);
  VP_OPERATIONS(CountPushes, OneLessPush);
  VP_READOUT("isDoorOpen", self.isDoorOpen);
}

void DoorOpen::CountPushes() { Log::Info("{}", ++counterButton); }

void DoorOpen::OneLessPush() { Log::Info("{}One Less", --counterButton); }

float DoorOpen::GetHeight() const { return GetTransform()->GetLocalPosition().y; }

void DoorOpen::Move(float direction) {
  GetTransform()->Translate(GetTransform()->GetUp() * direction * speed * Time::Delta());
}

void DoorOpen::EveryFrame() {
  // This also guards the table's index: a count below zero or above three leaves the door where it
  // is.
  if (isDoorOpen || counterButton < 0 || counterButton > kTopLevel) return;
  const DoorLevel& level = kDoorLevels[counterButton];
  if (GetHeight() < level.risesBelow) {
    Move(1.0f);
    if (!level.risingMessage.empty()) Log::Info("{}", level.risingMessage);
    // The latch is set only by a rising step on the top level, once the door is above 1.8 and so
    // before the level's limit of 2. After that, released plates cannot lower it.
    isDoorOpen = counterButton == kTopLevel && GetHeight() > kOpenHeight;
  }
  if (GetHeight() > level.sinksAbove) Move(-1.0f);
}

VP_DESCRIBE(PlatformPush, Component) {
  VP_FIELDS(secondsDown, isPlatformToStand, downSpeed, trigger, coolDownImage, door, movingPlatform,
            _targetPosition);
  VP_OPERATIONS(BeingPushed, NotPushed);
  VP_READOUT("isPushed", self.isPushed);
}

void PlatformPush::WhenStarted() {
  isPushed = false;
  // Decided once at the start: a plate without a moving platform needs a door.
  _isDoor = !movingPlatform;
  _originalPosition = GetTransform()->GetLocalPosition();
}

void PlatformPush::EveryFrame() {
  const Vec3 goal = isPushed ? _targetPosition->GetLocalPosition() : _originalPosition;
  const Vec3 position =
      MoveTowards(GetTransform()->GetLocalPosition(), goal, downSpeed * Time::Delta());
  GetTransform()->SetLocalPosition(position);
  if (!isPushed || isPlatformToStand || Distance(position, goal) >= kBottomTolerance) return;

  timer += Time::Delta();
  // With 8 seconds the image fills by an eighth each second, so it is full about when the timer
  // runs out.
  coolDownImage->SetFillAmount(coolDownImage->GetFillAmount() + Time::Delta() / secondsDown);
  if (timer > secondsDown) {
    NotPushed();
    timer = 0.0f;
  }
}

void PlatformPush::SetPushed(bool pushed) {
  isPushed = pushed;
  if (!_isDoor) {
    movingPlatform->_isMoving = pushed;
  } else if (pushed) {
    door->CountPushes();
  } else {
    door->OneLessPush();
  }
  coolDownImage->SetFillAmount(pushed ? 0.0f : 1.0f);
  // The trigger goes off with the push itself, so it is off on the way down too, and the release
  // turns it on again.
  if (!isPlatformToStand) trigger->SetEnabled(!pushed);
}

VP_DESCRIBE(PlatformTrigger, Component) { VP_FIELDS(moveThisPlatform); }

void PlatformTrigger::WhenTriggerEntered(Collider& other) {
  if (other.FindComponent<VPObject>() || IsMechBody(other)) moveThisPlatform->BeingPushed();
}

void PlatformTrigger::WhenTriggerExited(Collider& other) {
  Log::Info("{}", other.GetName());
  // The mech releases either kind of plate by leaving, an object only the kind to stand on.
  if (IsMechBody(other) ||
      (other.FindComponent<VPObject>() && moveThisPlatform->isPlatformToStand)) {
    moveThisPlatform->NotPushed();
  }
}

}  // namespace vp
