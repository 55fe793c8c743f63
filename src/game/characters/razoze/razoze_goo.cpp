/*
 * Makes the goo react to the player's hands. The trigger checks both hands each frame and raises
 * enter and exit events; the controller answers by blending the attraction in or out on the goo
 * and on the hand. While a hand is in, each frame also gives both materials the other's position.
 * After a long enough stay `onHandInGoo` fires, and it is armed again only when both hands are out
 * and an exit blend has run to its end.
 */
#include "game/characters/razoze/razoze_goo.h"

#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/characters/razoze/razoze.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/mech/player/vp_player.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

namespace {

constexpr float kAttractionBlend = 0.4f;  // seconds
constexpr float kInGooTime = 3.0f;        // seconds inside before `onHandInGoo`
constexpr float kStirredNoise = 3.0f;
const Vec4 kFarTarget{1000.0f, 1000.0f, 1000.0f, 1.0f};

/// No Razoze in the scene means the hand holds nothing of hers.
bool HoldsRazoze(const MindHandTool& hand) {
  const Ref<Razoze> razoze = Razoze::instance;
  return razoze && hand.GetGrabbedObject() && hand.GetGrabbedObject() == razoze->GetBaseObjSafe();
}

}  // namespace

VP_DESCRIBE(RazozeGooTrigger, Component) {
  VP_READOUT("leftHandInside", self.leftHandInside);
  VP_READOUT("rightHandInside", self.rightHandInside);
}

VP_DESCRIBE(RazozeGooController, Component) {
  VP_FIELDS(trigger, r, ritualColorSpeed, ritualContrast, stickyRadius, onHandInGoo,
            onHandLeaveGoo);
  VP_OPERATIONS(Init);
  VP_READOUT("timeInside", self.timeInside);
  VP_READOUT("canInvoke", self.canInvoke);
}

void RazozeGooTrigger::WhenWoken() {
  col = FindComponent<Collider>();
  if (col) col->SetTrigger(true);
}

void RazozeGooTrigger::EveryFrame() {
  const Ref<VPPlayerGlobals> globals = VPPlayerGlobals::I;
  if (!globals || !globals->player) return;
  CheckHand(globals->player->leftMindHand, leftHandInside);
  CheckHand(globals->player->rightMindHand, rightHandInside);
}

void RazozeGooTrigger::CheckHand(Ref<MindHandTool> hand, bool& inside) {
  mindHandTool = hand;
  if (!hand) return;
  const Vec3 position = hand->GetTransform()->GetPosition();
  // A hand that holds her counts as outside wherever it is. Grabbing her within the bounds
  // therefore raises an exit, and letting go there raises an enter.
  const bool out = !col->GetBounds().Contains(position) || HoldsRazoze(*hand);
  if (inside && out) {
    OnHandExit.Raise(*hand);
    inside = false;
  } else if (!inside && !out) {
    OnHandEnter.Raise(*hand);
    inside = true;
  }
}

bool RazozeGooController::IsInside() const {
  return (left && left->isInGoo) || (right && right->isInGoo);
}

void RazozeGooController::Init() {
  const Ref<VPPlayer> player = VPPlayerGlobals::I ? VPPlayerGlobals::I->player : nullptr;
  if (player) {
    left = player->leftMindHand;
    right = player->rightMindHand;
  }
  matInst = VPMaterialManagerExtensions::AssignMaterialInstance(r);
  normalColorSpeed = matInst->GetFloat("_ColorSpeed");
  normalContrast = matInst->GetFloat("_Contrast");
}

// The event handlers and `EveryFrame` pass through here, so the first of them to run does the
// setup if `Init` hasn't been called.
bool RazozeGooController::EnsureInit() {
  if (!matInst) Init();
  return static_cast<bool>(matInst);
}

void RazozeGooController::WhenEnabled() {
  trigger->OnHandEnter.Add(*this, &RazozeGooController::OnHandEnter);
  trigger->OnHandExit.Add(*this, &RazozeGooController::OnHandExit);
}

void RazozeGooController::WhenDisabled() {
  // The trigger may already be gone when the scene is torn down.
  if (!trigger) return;
  trigger->OnHandEnter.RemoveAll(*this);
  trigger->OnHandExit.RemoveAll(*this);
}

void RazozeGooController::OnHandEnter(MindHandTool& hand) {
  if (!EnsureInit()) return;
  const bool isLeft = hand.GetHandSide() == VPInput::Hand::left;
  RoutineHandle& routine = isLeft ? leftRoutine : rightRoutine;
  (isLeft ? leftIn : rightIn) = true;
  // Two blends for one hand would both write `_UseGooAttraction` each frame, so the old one stops
  // first. Each hand has its own routine.
  routine.StopIfActive();
  routine = GlobalCoroutineContainer::AddThread(TransitionAttraction(true, &hand), this);
}

void RazozeGooController::OnHandExit(MindHandTool& hand) {
  if (!EnsureInit()) return;
  const bool isLeft = hand.GetHandSide() == VPInput::Hand::left;
  RoutineHandle& routine = isLeft ? leftRoutine : rightRoutine;
  routine.StopIfActive();
  (isLeft ? leftIn : rightIn) = false;
  routine = GlobalCoroutineContainer::AddThread(TransitionAttraction(false, &hand), this);
  // `EveryFrame` updates this only for a hand that is in, so it would otherwise stay set after the
  // exit.
  hand.isInGoo = false;
}

Routine RazozeGooController::TransitionAttraction(bool on, Ref<MindHandTool> hand) {
  const Ref<Material> gooMaterial = matInst;
  const Ref<Material> handMaterial = hand->GetMaterialInstance();
  // Starting from the present values avoids a jump when a blend is reversed midway. Leaving at
  // 0.6, the goo is at 0.3 when `t` is 0.5.
  const float gooStart = gooMaterial->GetFloat("_UseGooAttraction");
  const float handStart = handMaterial ? handMaterial->GetFloat("_UseGooAttraction") : 0.0f;
  const float target = on ? 1.0f : 0.0f;
  co_yield ZoExtensions::zoTween(
      this,
      [gooMaterial, handMaterial, gooStart, handStart, target](float t) {
        VPMaterialManagerExtensions::SetSharedFloat(gooMaterial, "_UseGooAttraction",
                                                    Math::Lerp(gooStart, target, t));
        if (handMaterial) {
          VPMaterialManagerExtensions::SetSharedFloat(handMaterial, "_UseGooAttraction",
                                                      Math::Lerp(handStart, target, t));
        }
      },
      kAttractionBlend);
  if (on) co_return;
  VPMaterialManagerExtensions::SetSharedVector(gooMaterial, "_GooTarget2", kFarTarget);
  // With the other hand still in, the leave event is left to that hand's own exit. A hand that
  // comes back during its blend stops this routine, so the event isn't raised then either.
  if (leftIn || rightIn) co_return;
  onHandLeaveGoo.Raise();
  canInvoke = true;
}

void RazozeGooController::EveryFrame() {
  // The clock restarts only when both hands are out; one hand may take over from the other without
  // losing time.
  if (!leftIn && !rightIn) {
    timeInside = 0.0f;
    return;
  }
  if (!EnsureInit()) return;
  // A smaller radius gives a larger weight: 0.5 gives 1 / (3 * 0.25), about 1.33, and 1 gives
  // about 0.33. The radius must not be zero.
  const float weight = 1.0f / (3.0f * stickyRadius * stickyRadius);
  const Vec3 gooPosition = GetTransform()->GetPosition();
  const auto pull = [&](const Ref<MindHandTool>& hand, std::string_view gooTarget) {
    if (!hand) return;
    const Vec3 handPosition = hand->GetTransform()->GetPosition();
    VPMaterialManagerExtensions::SetSharedVector(matInst, gooTarget, Vec4(handPosition, weight));
    if (const Ref<Material> handMaterial = hand->GetMaterialInstance()) {
      VPMaterialManagerExtensions::SetSharedVector(handMaterial, "_GooTarget1",
                                                   Vec4(gooPosition, weight));
    }
    // A separate test from the trigger's bounds: a hand can be inside those and still be too far
    // from the centre to stick.
    hand->isInGoo = Distance(handPosition, gooPosition) < stickyRadius;
  };
  if (leftIn) pull(left, "_GooTarget1");
  if (rightIn) pull(right, "_GooTarget2");
  timeInside += Time::Delta();
  // Closes a part of the remaining gap each frame, so the noise nears 3 ever more slowly. From 1,
  // a frame of 0.02 s gives 1.04.
  VPMaterialManagerExtensions::SetSharedFloat(
      matInst, "_NoiseScale",
      Math::Lerp(matInst->GetFloat("_NoiseScale"), kStirredNoise, Time::Delta()));
  // Time within the bounds counts in full, but a hand must be within the sticky radius at this
  // moment. Without a listener `canInvoke` stays set, so one added later in the same stay is still
  // called.
  if (timeInside > kInGooTime && IsInside() && canInvoke && onHandInGoo.HasListeners()) {
    canInvoke = false;
    onHandInGoo.Raise();
  }
}

}  // namespace vp
