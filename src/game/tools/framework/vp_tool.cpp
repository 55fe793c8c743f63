/*
 * Carries the state that tools share: being equipped, being shocked and being infested. Equipping
 * places the tool under its hand and measures the wrist socket; ticking records the hand, which
 * later decides whose arm renderers join an infestation. The first larva puts tool and arm into a
 * material group, TickInfest grows the effect, and the departure of the last one starts a fade
 * that takes the renderers out again. A running shock is seen here only through its routine
 * handle, which blocks tool changes on the same arm.
 */
#include "game/tools/framework/vp_tool.h"

#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/collections/collection_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/grabbing/grabber.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

VP_DESCRIBE(VPTool, Component) {
  VP_FIELDS(infestableColliders, infestableRenderers, wristSocketOrigin, holsterLocation,
            anchorPoint, toolType, isMechOwnedTool);
  VP_OPERATIONS(EquipTool, UnequipTool);
  VP_READOUT("isEquipped", self.isEquipped);
}

namespace {

const PropertyId blockLerpPropId("_BlockLerp");
const PropertyId blockScalePropId("_BlockScale");

constexpr float k_larvaeKnockOutCollisionVelocity = 10.0f;  // m/s
constexpr float k_infestBlockScale = 30.0f;
constexpr float kFirstBlockScale = 0.5f;
constexpr float kFadeBlockScale = 42.0f;
constexpr float kInfestGrowthRate = 2.0f;  // per second
constexpr float kInfestFadeRate = 3.0f;

}  // namespace

void VPTool::WhenWoken() {
  infestedEnemies.reserve(kInfestersReserved);
  if (isMechOwnedTool) {
    for (Ref<Collider> collider : FindAllInChildren<Collider>()) {
      const auto [entry, isNew] =
          VPPlayerGlobals::Mech->colliderToToolDict.try_emplace(collider, this);
      // An existing entry is left untouched and returned, so meeting this tool's own entry again
      // is no conflict.
      if (isNew || entry->second == this) continue;
      // The first tool keeps it: a collider answers for one tool only.
      Log::Error("Collider {} of tool {} already belongs to tool {}", collider->GetName(),
                 GetName(), ZoExtensions::GetNameSafe(entry->second));
    }
  }
  infestationGroupName = "Infested" + GetName();
}

void VPTool::WhenEnabled() {
  // Registered only while enabled, so a tool that is put away has no say in what the player may
  // do. WhenDisabled must test the same flag to keep the pair balanced.
  if (isMechOwnedTool) VPAbilityPermission::Instance().AddRestricter(this);
}

void VPTool::WhenDisabled() {
  if (isMechOwnedTool) VPAbilityPermission::Instance().RemoveRestricter(this);
}

void VPTool::WhenDestroyed() {
  // The group comes from a pool and is kept between infestations, so it goes back only here.
  if (infestationMatGroup) std::exchange(infestationMatGroup, nullptr)->ReturnToPool();
}

void VPTool::EquipTool() {
  isEquipped = true;
  // The pose is set before activation, so whatever starts on activation already sees the tool in
  // place.
  GetTransform()->SetLocalPose(anchorPoint, Quat::Identity());
  GetSceneObject()->SetActive(true);

  // Identity poses without a socket: an all-zero rotation would turn the arm's target into noise.
  HandInSocketSpace = {};
  SocketInHandSpace = {};
  if (!wristSocketOrigin) return;
  // The parent is taken to be the hand and is dereferenced, so a tool with a wrist socket must be
  // attached before it is equipped.
  const Transform& hand = *GetTransform()->GetParent();
  const VPTransform socket = *wristSocketOrigin;
  HandInSocketSpace = socket.InverseTransformTransform(hand);
  // Undoing the hand's rotation leaves the socket's turn relative to it: a hand at 90 degrees and
  // a socket at 120 about the same axis give 30.
  SocketInHandSpace = {hand.InverseTransformPoint(socket.position),
                       hand.GetRotation().Inverse() * socket.rotation};
}

void VPTool::UnequipTool() {
  isSwapping = false;
  const Ref<IGrabber> grabber = Ref<VPTool>(this).As<IGrabber>();
  // Dropping comes before the flag is cleared and the object is switched off, so the grabber lets
  // go while it is still active. A tool that is no grabber gives null here and skips this.
  if (isEquipped && grabber) grabber->Drop(true);
  isEquipped = false;
  GetSceneObject()->SetActive(false);
}

void VPTool::Tick(VPInput::Hand hand) { lastTickedHand = hand; }

// The initial -999 lets a fresh tool be shocked at once.
bool VPTool::CanBeShocked() const { return VPTimeInfo::Now() > shockCoolDownUntil; }

// The right arm's renderers, whichever arm carries it: only the plug gun tells the two apart.
void VPTool::SetIsBeingShocked(bool shocked) {
  _isBeingShocked = shocked;
  ShowShock(shocked, VPPlayerGlobals::Mech->RightArmShockRenderers);
}

void VPTool::ShowShock(bool shocked, const std::vector<Ref<Renderer>>& armRenderers) {
  MaterialGroup& group = *VPGlobalConstants::electroShockMatGroup;
  // as_const gives both pointers the same type, which the braced list needs in order to be
  // deduced.
  for (const auto* list : {&std::as_const(infestableRenderers), &armRenderers}) {
    for (Ref<Renderer> renderer : *list) {
      shocked ? group.AddRenderer(renderer) : group.RemoveRenderer(renderer);
    }
  }
}

bool VPTool::IsPermitted(VPRestrictableAbility ability) const {
  const auto ownArm = mechArmSide == VPInput::Hand::left ? VPRestrictableAbility::ChangeToolLeft
                                                         : VPRestrictableAbility::ChangeToolRight;
  // A shock on the left arm refuses ChangeToolLeft but still allows ChangeToolRight and all other
  // abilities. The handle must therefore be emptied when the shock ends, or the arm would stay
  // locked.
  return !shockRoutine || ability != ownArm;
}

void VPTool::HandleSelfCollisionEnter(const Collision& collision) {
  if (collision.relativeVelocity.Length() > k_larvaeKnockOutCollisionVelocity) {
    RemoveAllEnemies(true);
  }
}

void VPTool::HandleTriggeredHapticThing(float intensity) {
  HandleTriggeredHapticThing(intensity, HapticsPriority::ToolAdd);
}

void VPTool::HandleTriggeredHapticThing(float intensity, HapticsPriority priority) {
  // The pointer is never null: it starts at the no-op handler, and clearing puts that handler
  // back.
  HapticsHandler->TriggerHaptic(intensity, priority);
}

void VPTool::AddEnemy(Ref<LarvaeBody> larva) {
  // Must be read before the larva is added, since the list is not empty afterwards. Later larvae
  // join the list without restarting the effect.
  const bool wasClean = infestedEnemies.empty();
  ExtensionMethods::SafeAdd(infestedEnemies, larva);
  if (!wasClean) return;

  if (!infestationMatGroup) {
    infestationMatGroup = VPMaterialManager::GetNewMaterialGroup(infestationGroupName, false);
  }
  // Without a group the larva still counts as an infester; only the look is missing.
  if (!infestationMatGroup) return;
  VisitToolAndArmRenderers(
      [&](Ref<Renderer> renderer) { infestationMatGroup->AddRenderer(renderer); });
  infestFxLerp = 0.0f;
  SetBlockLerpAndScale(0.0f, k_infestBlockScale);
}

void VPTool::RemoveEnemy(Ref<LarvaeBody> larva, bool isRudeEviction) {
  // The larva leaves the list before it is told to exit, so a call back into this method finds
  // nothing to remove and ends here instead of recursing. Unknown larvae are ignored for the same
  // reason, and start no fade.
  if (!ExtensionMethods::SafeRemove(infestedEnemies, larva)) return;
  if (larva) larva->ExitInfest(isRudeEviction);
  // Not owned, so that it finishes even while the tool is put away.
  if (infestedEnemies.empty()) GlobalCoroutineContainer::AddGlobalThread(C_FadeInfestation());
}

void VPTool::RemoveAllEnemies(bool isRudeEviction) {
  // Each larva takes itself off the list as it leaves.
  for (size_t i = infestedEnemies.size(); i-- > 0;) {
    // Walking backwards keeps the remaining indices valid when the current entry is removed. The
    // size is tested again because one exit may shorten the list by more than one.
    if (i < infestedEnemies.size() && infestedEnemies[i]) {
      infestedEnemies[i]->ExitInfest(isRudeEviction);
    }
  }
}

void VPTool::TickInfest(float /*eatDelta*/, float /*lifeRemainingDestroyThreshold*/) {
  const uint32_t frame = VPTimeInfo::I->NumUpdates;
  // Several larvae may call this in one frame, but only the first call advances the effect;
  // otherwise it would grow faster with each larva.
  if (infestedEnemies.empty() || std::exchange(lastInfestTickFrame, frame) == frame) return;
  infestFxLerp = Math::Clamp01(infestFxLerp + kInfestGrowthRate * Time::Delta());
  // The blend runs three times as fast as the scale. At a progress of 0.2 it is 0.6 while the
  // scale is 0.5 + 0.2 * 29.5 = 6.4; full growth takes half a second.
  SetBlockLerpAndScale(Math::Clamp01(infestFxLerp * 3.0f),
                       Math::Lerp(kFirstBlockScale, k_infestBlockScale, infestFxLerp));
}

Routine VPTool::C_FadeInfestation() {
  // Lasts about a third of a second. Squaring makes it drop quickly at first: at t = 0.5 the blend
  // is 0.25 and the scale 42 - 0.25 * 12 = 39.
  for (float t = 1.0f; t > 0.0f; t -= kInfestFadeRate * Time::Delta()) {
    SetBlockLerpAndScale(t * t, Math::Lerp(kFadeBlockScale, k_infestBlockScale, t * t));
    co_yield Wait::NextFrame();
  }
  if (!infestationMatGroup) co_return;
  VisitToolAndArmRenderers(
      [&](Ref<Renderer> renderer) { infestationMatGroup->RemoveRenderer(renderer); });
}

void VPTool::VisitToolAndArmRenderers(FunctionRef<void(Ref<Renderer>)> visit) const {
  // Walked where they lie, so that an infestation lists nothing on the heap.
  for (Ref<Renderer> renderer : infestableRenderers) visit(renderer);
  for (Ref<Renderer> renderer :
       VPPlayerGlobals::Mech->handManager->GetArmRenderers(lastTickedHand)) {
    visit(renderer);
  }
}

void VPTool::SetBlockLerpAndScale(float blockLerp, float blockScale) {
  if (!infestationMatGroup) return;
  infestationMatGroup->SetFloat(blockLerpPropId, blockLerp);
  infestationMatGroup->SetFloat(blockScalePropId, blockScale);
}

std::vector<VPFeatureCombination> VPTool::GetFeatureCombinations(int /*group*/) {
  return {VPShaderVariantRequestHelper::BasicVariantRequest(VPShaderFeatures::Glitch, true)};
}

}  // namespace vp
