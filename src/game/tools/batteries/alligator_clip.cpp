/*
 * Lets a clip bite a battery terminal, hold on and come loose, and keeps the battery and the grid
 * informed. A touch goes through Bump, which remembers the terminal; letting go of the clip then
 * leads to Attach, for that terminal if it is in range or for one that AttachAhead finds.
 * FollowTrigger turns a closing trigger into the same release. attachedTerminal tells whether the
 * clip is biting, and Detach has to undo what Attach recorded on the terminal, the battery and the
 * saved layout.
 */
#include "game/tools/batteries/alligator_clip.h"

#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/game_layers.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/tools/batteries/battery_manager.h"
#include "game/tools/batteries/battery_port.h"
#include "game/tools/batteries/jumper_cable.h"

namespace vp {

VP_DESCRIBE(AlligatorClip, VPObjectBehavior) {
  VP_FIELDS(top, bottom, ropeAnchor, magnetizeDistance, clampOffset, clampSFX, sparkSFX,
            maxJawAngle, minGripStrength, validTerminals);
  VP_OPERATIONS(Detach, Reset);
}

namespace {

// Seconds.
constexpr float kReattachDelay = 0.3f;
constexpr float kSparkInterval = 0.5f;
constexpr float kBiteAfterGrab = 1.0f;

constexpr float kSparkEmission = 30.0f;
constexpr float kBittenAngle = 10.0f;
constexpr float kRelaxRate = 10.0f;

// Let go with the jaws open, it reaches for a terminal ahead of the hand.
constexpr float kReachTrigger = 0.15f;
constexpr float kReachLength = 1.0f;
constexpr float kReachRadius = 0.25f;

// Returned by reference, so that Attach can write the clip into the battery's record and Detach
// can clear it. The terminal must have a battery, which both check first.
Ref<AlligatorClip>& ClipRecordOf(const BatteryTerminal& terminal) {
  Battery& battery = *terminal.battery;
  return terminal.hot ? battery.clipConnectedHot : battery.clipConnectedNeutral;
}

}  // namespace

void AlligatorClip::Initialize() {
  // Runs once, because a clip on a terminal without a battery is parented to that terminal, and a
  // later call would record it as the parent to return to.
  if (std::exchange(isInitialized, true)) return;
  originalParent = GetTransform()->GetParent();
  baseObj = GetBaseObjSafe();
}

bool AlligatorClip::IsPowered() const {
  return attachedTerminal && attachedTerminal->hot && attachedTerminal->battery &&
         attachedTerminal->battery->poweredOn;
}

Ref<AlligatorClip> AlligatorClip::TryGetOtherClip() const {
  return jumper ? jumper->TryGetOtherClip(this) : nullptr;
}

Ref<Battery> AlligatorClip::TryGetOtherBattery() const {
  return jumper ? jumper->TryGetOtherBatteryForClip(this) : nullptr;
}

bool AlligatorClip::WasRecentlyAttached() const {
  // Counts from the last detach, not from an attach: a clip pulled off at 10.0 is refused by
  // Attach until 10.3.
  return Time::Now() - lastDetachTime < kReattachDelay;
}

bool AlligatorClip::Accepts(Ref<BatteryTerminal> terminal) const {
  return validTerminals.empty() || std::ranges::count(validTerminals, terminal) > 0;
}

void AlligatorClip::WhenCollisionEntered(const Collision& collision) {
  if (collision.body) Bump(collision.body->FindComponent<BatteryTerminal>());
}

void AlligatorClip::WhenTriggerEntered(Collider& other) {
  Bump(other.FindComponent<BatteryTerminal>());
}

void AlligatorClip::Bump(Ref<BatteryTerminal> terminal) {
  if (!terminal || terminal->occupied) return;
  if (Time::Now() - lastSparkTimestamp >= kSparkInterval && Accepts(terminal)) {
    VPParticleManager::PlayParticle(this, ParticleTypes::Sparks, GetTransform()->GetPosition(),
                                    Quat::Identity(), VPSpaces::MechInterior, 1.0f, kSparkEmission);
    sparkSFX->PlayOnSelf();
    lastSparkTimestamp = Time::Now();
  }
  lastBumpedTerminal = terminal;
}

bool AlligatorClip::IsInLastBumpedTerminalRange(Vec3& attachPoint) const {
  if (!lastBumpedTerminal) return false;
  const Vec3 position = GetTransform()->GetPosition();
  attachPoint = lastBumpedTerminal->attachBarBounds->ClosestPoint(position);
  return Distance(position, attachPoint) < magnetizeDistance;
}

void AlligatorClip::EveryFrame() {
  if (baseObj->IsGrabbedByPlayer()) {
    FollowTrigger(VPInput::GetTrigger(baseObj->grabbingPlayerHands.front()->GetHandSide()));
  } else if (!attachedTerminal) {
    // At 60 frames a second this takes off about a sixth of the angle each frame, so 12 degrees
    // becomes 10. An attached clip that nobody holds skips it and keeps its bitten angle.
    jawRotA = Math::Lerp(jawRotA, 0.0f, kRelaxRate * Time::Delta());
    jawRotB = Math::Lerp(jawRotB, 0.0f, kRelaxRate * Time::Delta());
  }
  top->SetLocalEuler({jawRotA, 0.0f, 0.0f});
  bottom->SetLocalEuler({jawRotB, 0.0f, 0.0f});
}

void AlligatorClip::FollowTrigger(float trigger) {
  jawRotB = Math::Lerp(0.0f, maxJawAngle, trigger);
  jawRotA = -jawRotB;
  if (attachedTerminal) {
    if (trigger > minGripStrength) Detach();
    return;
  }
  // During the first second of a grab the clip does not bite, or one picked up with the trigger
  // released would drop straight back onto a nearby terminal.
  if (!lastBumpedTerminal || Time::Now() - lastGrabTime <= kBiteAfterGrab) return;
  Vec3 attachPoint;
  if (!IsInLastBumpedTerminalRange(attachPoint)) {
    lastBumpedTerminal = nullptr;
  } else if (trigger < minGripStrength) {
    baseObj->DropMe();  // the release attaches it
  }
}

void AlligatorClip::OnGrabInitialize(IGrabber& newGrabber) {
  Detach();
  lastGrabTime = Time::Now();
  VPObjectBehavior::OnGrabInitialize(newGrabber);
}

void AlligatorClip::OnGrabRelease(IGrabber& releasingGrabber) {
  Vec3 attachPoint;
  if (IsInLastBumpedTerminalRange(attachPoint) && Accepts(lastBumpedTerminal)) {
    Attach(*lastBumpedTerminal, attachPoint, false);
  } else if (VPInput::GetTrigger(releasingGrabber.GetHandSide()) > kReachTrigger) {
    AttachAhead(*releasingGrabber.GetMb()->GetTransform());
  }
}

void AlligatorClip::AttachAhead(const Transform& hand) {
  // The first free and accepted terminal in the results is taken, without comparing distances.
  const int count = Physics::OverlapCapsule(
      hand.GetPosition(), hand.GetPosition() + hand.GetForward() * kReachLength, kReachRadius,
      castResults, LayerMask::Of({GameLayers::kInteriorDynamic}), Triggers::Include);
  for (int i = 0; i < count; ++i) {
    const Ref<BatteryTerminal> terminal = castResults[i]->FindComponent<BatteryTerminal>();
    // A terminal that another clip bites is taken, as it is to a touch.
    if (!terminal || terminal->occupied || !Accepts(terminal)) continue;
    Attach(*terminal, terminal->attachBarBounds->ClosestPoint(GetTransform()->GetPosition()),
           false);
    return;
  }
}

void AlligatorClip::Attach(BatteryTerminal& t, Vec3 attachPoint, bool isSetup) {
  if (attachedTerminal || WasRecentlyAttached()) return;
  // Set before DropMe, whose release can call Attach again; that inner call then finds the clip
  // attached and returns.
  attachedTerminal = t;
  t.occupied = true;
  baseObj->DropMe();

  Transform& clip = *GetTransform();
  if (isSetup) {
    clip.SetPose(t.clampSetupAttachPoint->GetPosition(), t.clampSetupAttachPoint->GetRotation());
  } else {
    // Keeps the clip on the side it came from: with an offset of 0.1, one that is 0.15 from the
    // bar moves in to 0.1 along the same line.
    clip.SetPosition(attachPoint + (clip.GetPosition() - attachPoint).Normalized() * clampOffset);
  }
  jawRotA = -kBittenAngle;
  jawRotB = kBittenAngle;
  baseObj->usePhysics = false;
  baseObj->useOwnMovementControls = true;
  onAttach.Raise(*this, t);
  clampSFX->PlayOnSelf();

  if (!t.battery) {
    // Without a battery there is no battery body to join, so the clip rides along as a kinematic
    // child, and neither the layout nor the grid is told.
    clip.SetParent(t.GetTransform());
    baseObj->rb->SetKinematic(true);
    return;
  }
  if (!fj) fj = t.battery->baseObj->rb->AddComponent<FixedJoint>();
  fj->SetConnectedBody(baseObj->rb);
  ClipRecordOf(t) = this;
  if (isSetup) return;
  // First, since a grid that is already charged saves its layout as the power arrives.
  UpdateTerminalSave();
  BatteryManager::instance->AttemptJoltChain(false);
}

void AlligatorClip::ComeLoose() {
  // Undoes both ways of holding, the joint and the parenting, so callers need not know which was
  // used.
  if (fj) Destroy(std::exchange(fj, nullptr));
  GetTransform()->SetParent(originalParent);
  baseObj->rb->SetKinematic(false);
  baseObj->usePhysics = true;
  baseObj->useOwnMovementControls = false;
  attachedTerminal = nullptr;
}

void AlligatorClip::Detach() {
  // Kept because ComeLoose clears attachedTerminal, while the steps after it still need the
  // terminal.
  const Ref<BatteryTerminal> terminal = attachedTerminal;
  if (!terminal) return;
  lastDetachTime = Time::Now();
  ComeLoose();
  terminal->occupied = false;
  UpdateTerminalSave();

  if (terminal->battery) {
    // Cleared before TryUnpower, so the battery no longer lists this clip when it looks for what
    // still feeds it.
    ClipRecordOf(*terminal) = nullptr;
    terminal->battery->TryUnpower();
  }
  if (const Ref<Battery> other = TryGetOtherBattery()) {
    other->TryUnpower();
    BatteryManager::instance->AttemptJoltChain(false);
  }
  onDetach.Raise(*this, *terminal);
  clampSFX->PlayOnSelf();
}

void AlligatorClip::Reset() {
  ComeLoose();
  lastDetachTime = kLongAgo;
  baseObj->DoReset();
}

void AlligatorClip::UpdateTerminalSave() const {
  if (!jumper) return;
  BatteryArrayState& layout = BatteryManager::instance->pgs;
  Vec3& place = isClipA ? layout.clipA : layout.clipB;
  const Ref<Battery> battery = attachedTerminal ? attachedTerminal->battery : nullptr;
  // A hot terminal at row 2, column 1 is saved as (2, 1, 1) and the neutral one as (2, 1, 0). A
  // clip on an unplugged battery is saved as unattached, so Battery calls this again after it is
  // plugged in or out.
  place = battery && battery->IsPlugged()
              ? Vec3(battery->GetRow(), battery->GetColumn(), attachedTerminal->hot ? 1.0f : 0.0f)
              : kUnattached;
}

}  // namespace vp
