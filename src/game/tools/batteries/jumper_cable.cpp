/*
 * Keeps two clips within reach of each other and shows on the rope which way the current flows.
 * Each frame, unless both clips are culled, CheckDistance yanks or tows the clips if they are too
 * far apart, the rope's ends are lined up with the clips, and the powered state of each clip is
 * turned into a CableState. SetState touches the material only when that state changes or when it
 * is forced.
 */
#include "game/tools/batteries/jumper_cable.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/render/ropes/spline_shader_rope.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/tools/batteries/alligator_clip.h"
#include "game/tools/batteries/battery.h"
#include "game/tools/batteries/battery_port.h"

namespace vp {

VP_DESCRIBE(JumperCable, Component) {
  VP_FIELDS(clipA, clipB, splineRope);
  VP_READOUT("state", self.GetState());
}

namespace {

constexpr float kLength = 1.5f;  // slack, and again for each held clip
constexpr float kRecoil = 0.7f;  // of the span, a second
constexpr float kSlackDrag = 0.5f;
/// By state.
constexpr std::array<Vec3, 4> kScrollSpeeds = {
    {{-5.0f, 12.0f, 0.0f}, {5.0f, -12.0f, 0.0f}, {}, {100.0f, -20.0f, 0.0f}}};

Vec3 Span(const AlligatorClip& from, const AlligatorClip& to) {
  return to.GetTransform()->GetPosition() - from.GetTransform()->GetPosition();
}

/// Takes the clip from a hand that strains against the other, attached one.
bool TryYank(const AlligatorClip& clip, const AlligatorClip& other) {
  if (!clip.baseObj->isGrabbed || clip.GetAttachedTerminal() || !other.GetAttachedTerminal()) {
    return false;
  }
  clip.baseObj->DropMe();
  // The clip flies back at 0.7 of the gap per second: from 3.2 units away it starts at 2.24 units
  // a second.
  clip.baseObj->rb->SetVelocity(Span(clip, other) * kRecoil);
  return true;
}

void Drag(const AlligatorClip& clip, const AlligatorClip& towards) {
  RigidBody& body = *clip.baseObj->rb;
  // The direction is normalised before its height is replaced, so falling or rising goes on
  // untouched. A span of (3, 4, 0) gives 0.6 along x and keeps the present y.
  body.SetVelocity(Span(clip, towards).Normalized().WithY(body.GetVelocity().y));
}

}  // namespace

// This early, since the grid may restore a clip and send power through it as it starts.
void JumperCable::WhenWoken() {
  clipA->jumper = clipB->jumper = this;
  clipA->isClipA = true;
}

Ref<AlligatorClip> JumperCable::TryGetOtherClip(Ref<AlligatorClip> clip) const {
  if (!clip) return nullptr;
  // Expects one of this cable's own clips, as anything other than clipA is answered with clipA.
  return clip == clipA ? clipB : clipA;
}

Ref<Battery> JumperCable::TryGetOtherBatteryForClip(Ref<AlligatorClip> clip) const {
  const Ref<AlligatorClip> other = TryGetOtherClip(clip);
  const Ref<BatteryTerminal> terminal = other ? other->GetAttachedTerminal() : nullptr;
  return terminal ? terminal->battery : nullptr;
}

float JumperCable::GetMaxClipDistance() const {
  // The flags count as 0 or 1, which gives 1.5 with no clip held, 3.0 with one and 4.5 with both.
  return kLength * static_cast<float>(1 + clipA->baseObj->isGrabbed + clipB->baseObj->isGrabbed);
}

float JumperCable::GetClipDistance() const { return Span(*clipA, *clipB).Length(); }

void JumperCable::EveryFrame() {
  const bool isCulled = clipA->baseObj->IsCulled() && clipB->baseObj->IsCulled();
  ZoExtensions::SetActiveGentle(*splineRope->GetSceneObject(), !isCulled);
  if (isCulled) return;

  CheckDistance();
  const float scale = GetTransform()->GetLossyScale().x;
  splineRope->customBeginningTangent = clipA->ropeAnchor->GetForward() * scale;
  // The rope leaves clip A along its anchor and arrives at clip B against that anchor's forward,
  // hence the minus sign. Only the x scale is used, so the cable is taken to be scaled evenly.
  splineRope->customEndTangent = -clipB->ropeAnchor->GetForward() * scale;
  if (clipA->IsPowered()) {
    SetState(clipB->IsPowered() ? CableState::Overload : CableState::AtoB);
  } else {
    SetState(clipB->IsPowered() ? CableState::BtoA : CableState::Off);
  }
}

void JumperCable::CheckDistance() const {
  if (GetClipDistance() <= GetMaxClipDistance()) {
    clipA->baseObj->rb->SetDrag(kSlackDrag);
    clipB->baseObj->rb->SetDrag(kSlackDrag);
    return;
  }
  // At most one clip is yanked in a frame, and towing is skipped then, so that the new velocity is
  // not followed by a drag on the other clip.
  if (TryYank(*clipA, *clipB) || TryYank(*clipB, *clipA)) return;
  // A loose clip tows the other one.
  if (!clipA->GetAttachedTerminal()) Drag(*clipB, *clipA);
  if (!clipB->GetAttachedTerminal()) Drag(*clipA, *clipB);
}

void JumperCable::SetState(CableState newState, bool force) {
  // The state is stored even if the rope has no material yet. The start needs force, because Off
  // is already the initial value and the material would otherwise not be set.
  if (std::exchange(currentState, newState) == newState && !force) return;
  const Ref<Material> rope = splineRope->MaterialInstance;
  if (!rope) return;
  VPMaterialManagerExtensions::SetSharedColor(
      rope, VPGlobalConstants::emissivePropId,
      newState == CableState::Off ? Color::Black() : Color::White());
  // The state's number is the index, so the table must keep the order of CableState.
  VPMaterialManagerExtensions::SetSharedVector(rope, VPGlobalConstants::scrollSpeedPropID,
                                               kScrollSpeeds.at(static_cast<size_t>(newState)));
}

}  // namespace vp
