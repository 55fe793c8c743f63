/*
 * Follows the merge machine from power to merge: punches charge the primer, a full charge frees
 * the knife switch, and throwing the switch activates the machine if the network, where one is
 * linked, agrees. A throw that comes unprimed or is refused blows the switch for a moment. The
 * status lights show these steps, and the glass over the primer is rebuilt to the height of the
 * charge through a shared material group. Button and switch are worked by raising their events, so
 * neither glove nor hand takes part.
 */
#include <algorithm>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/chapters/hotel/merge/fx_state_component.h"
#include "game/chapters/hotel/merge/merge_machine.h"
#include "game/chapters/hotel/merge/network_merge_connectivity.h"
#include "game/objects/controls/knife_switch.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/material_registry.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/tools/plug_gun/punch_collider.h"
#include "support/game_test.h"

namespace vp {
namespace {

using Light = FxStateComponent::State;

class MergeMachineTest : public GameTest {
 protected:
  // The Network object is in the scene either way; the flag only decides whether the machine is
  // linked to it. Without the link, being primed is enough for a throw to merge.
  void Boot(bool withNetwork) {
    std::string network = withNetwork ? R"(, "_connectivityModule": "../Network")" : "";
    BootWith(R"({"name": "Machine", "components": {"MergeMachine": {"_primer": "../Primer",
        "_knifeSwitch": "#Switch/Blade", "_primerLidObject": "../Lid",
        "_switchFxState": "../SwitchLight", "_primerFxState": "../PrimerLight")" +
             network + R"(}}},
      {"name": "Switch", "template": "@templates/objects/knife_switch", "position": [0, 1, 0.5]},
      {"name": "Primer", "components": {"MergeMachinePrimer": {"_primerButton": "Button",
         "_buttonRoot": "Button", "_primeStateController": "../Glass"}}, "children": [
        {"name": "Button", "components": {"PunchCollider": {}}}]},
      {"name": "Glass", "components": {"PrimeStateController": {"_glassRebuilder": "."},
         "LocalRebuildHelper": {"_root": ".", "_getRenderersFromRootChildren": true}},
       "children": [{"name": "Pane", "components": {"MeshRenderer": {"mesh": "@builtin/box",
         "materials": ["@materials/palette#glass"]}}}]},
      {"name": "Lid", "components": {"ToggleRotationObject": {"_root": "Leaf",
         "_openTransform": "Open", "_closedTransform": "Closed", "_transitionSpeed": 20}},
       "children": [{"name": "Leaf"}, {"name": "Open", "rotation": [0, 90, 0]}, {"name": "Closed"}]},
      {"name": "Network", "components": {"NetworkMergeConnectivity": {}}},
      {"name": "SwitchLight", "components": {"FxStateComponent": {}}},
      {"name": "PrimerLight", "components": {"FxStateComponent": {}}})");
    machine = Find<MergeMachine>("Machine");
    primer = Find<MergeMachinePrimer>("Primer");
    knife = Find<KnifeSwitchObjBehavior>("Switch/Blade");
  }

  // Runs a frame after each punch, so punches arrive one at a time and the charge drains a little
  // in between.
  void Punch(int times) {
    for (int i = 0; i < times; ++i) {
      Find<PunchCollider>("Primer/Button")->OnGloveEnter.Raise();
      RunFrames(1);
    }
  }

  bool SwitchGrabbable() const { return !knife->GetBaseObjSafe()->ungrabbable; }
  static Light LightOf(const char* name) { return Find<FxStateComponent>(name)->GetState(); }

  Ref<MergeMachine> machine;
  Ref<MergeMachinePrimer> primer;
  Ref<KnifeSwitchObjBehavior> knife;
};

TEST_F(MergeMachineTest, PunchesChargeThePrimerAndTheChargeDrains) {
  Boot(false);
  Punch(3);
  EXPECT_EQ(primer->GetCharge(), 0.0f) << "unpowered, a punch does nothing";
  machine->PowerUp();
  EXPECT_EQ(LightOf("PrimerLight"), Light::Waiting);
  machine->PrepareForPriming();
  EXPECT_EQ(LightOf("PrimerLight"), Light::Attention);
  Punch(5);
  // Five punches stop just short of full, and the next test shows that a sixth primes the machine.
  EXPECT_NEAR(primer->GetCharge(), 0.95f, 0.01f);
  EXPECT_FALSE(machine->IsPrimed());
  // Draining 0.95 within 16.5 s takes at least about 0.058 a second.
  RunSeconds(16.5f);
  EXPECT_EQ(primer->GetCharge(), 0.0f);
  EXPECT_FALSE(primer->IsCharging());
  EXPECT_EQ(Find<ToggleRotationObject>("Lid")->GetState(), ToggleRotationObject::State::Open);
}

TEST_F(MergeMachineTest, APrimedThrowMergesOnceAndPrimingAgainChangesNothing) {
  Boot(false);
  machine->PowerUp();
  machine->PrepareForPriming();
  // The switch stays locked while the primer is charging and is released once it is full.
  EXPECT_FALSE(SwitchGrabbable());
  Punch(6);
  ASSERT_TRUE(machine->IsPrimed());
  EXPECT_TRUE(SwitchGrabbable());
  EXPECT_EQ(LightOf("SwitchLight"), Light::Attention);
  EXPECT_EQ(LightOf("PrimerLight"), Light::Success);

  // Raising the event stands for the blade reaching the bottom. The machine reacts within the
  // call, so no frame is needed before the checks.
  knife->SwitchDown.Raise();
  EXPECT_TRUE(machine->IsActivated());
  EXPECT_FALSE(SwitchGrabbable());
  EXPECT_EQ(LightOf("SwitchLight"), Light::Success);

  // A forced prime during the merge leaves the switch locked and the light as it is.
  machine->ForcePrimed();
  Punch(3);
  RunSeconds(1.0f);
  EXPECT_FALSE(SwitchGrabbable());
  EXPECT_EQ(LightOf("SwitchLight"), Light::Success);
}

TEST_F(MergeMachineTest, AnUnprimedOrRefusedThrowBlowsTheSwitchForAMoment) {
  struct Case {
    bool withNetwork;
    bool primed;
  };
  // The first case is refused for want of a charge, the second by the network although the machine
  // is primed. Both must end the same way.
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.withNetwork);
    Boot(c.withNetwork);
    machine->PowerUp();
    if (c.primed) machine->ForcePrimed();  // the network light starts on a step that is not green
    knife->SwitchDown.Raise();
    EXPECT_TRUE(machine->IsSwitchBlown());
    EXPECT_EQ(LightOf("SwitchLight"), Light::Failed);
    knife->SwitchDown.Raise();  // ignored while blown
    // Still blown at 0.45 s and recovered by 1.05 s, although the switch was thrown a second time
    // in between.
    RunSeconds(0.45f);
    EXPECT_TRUE(machine->IsSwitchBlown());
    RunSeconds(0.6f);
    EXPECT_FALSE(machine->IsSwitchBlown());
    EXPECT_FALSE(machine->IsActivated());
    // A failed throw must leave the switch usable, so that the player can try again.
    EXPECT_TRUE(SwitchGrabbable());
  }
}

TEST_F(MergeMachineTest, TheGlassTakesOneSharedGroupOnceAndGivesItBackWhenDestroyed) {
  // Counts by name in the registry's active groups, so a second group made by mistake would be
  // seen even if nothing used it.
  const auto rebuildGroups = [] {
    return std::ranges::count_if(MaterialRegistry::Get().allActiveMatGroups, [](const auto& group) {
      return group->GetGroupName() == "MergeMachineRebuild";
    });
  };
  Boot(false);
  EXPECT_EQ(rebuildGroups(), 1);
  // The size of the pool after the glass has taken its group. Taking another later would shrink
  // it, and giving one back makes it grow.
  const size_t spare = MaterialRegistry::Get().groupPool.size();
  machine->PowerUp();
  machine->PrepareForPriming();
  machine->PowerUp();
  EXPECT_EQ(rebuildGroups(), 1) << "one for good, however often it powers up";
  EXPECT_EQ(MaterialRegistry::Get().groupPool.size(), spare);
  const auto pane = Find<MeshRenderer>("Glass/Pane");
  const auto group = VPMaterialManager::GetControllingMaterialGroupForRenderer(pane);
  ASSERT_TRUE(group);
  EXPECT_EQ(group->GetGroupName(), "MergeMachineRebuild");

  // The rebuild line climbs with the charge, to the top once primed.
  const auto helper = Find<LocalRebuildHelper>("Glass");
  Punch(3);
  // Three punches give part of a charge, so the line must lie strictly between the glass's lowest
  // and highest points.
  const float height = pane->GetMaterial()->GetFloat("_RebuildWorldHeight");
  EXPECT_GT(height, helper->MinY());
  EXPECT_LT(height, helper->MaxY());
  // The shader shows what lies short of the line along the group's direction and dissolves what
  // lies beyond it: the glass stands to the charge's height, where it stood whole at any charge.
  const Vec4 along = pane->GetMaterial()->GetVector("_RebuildVector");
  const auto beyondTheLine = [&](float localY) {
    const Vec3 point = helper->GetTransform()->TransformPoint({0.0f, localY, 0.0f});
    // The dot product measures how far the point lies along the group's direction. With a
    // direction of (0, 1, 0) it is simply the point's world height.
    return point.x * along.x + point.y * along.y + point.z * along.z > height;
  };
  EXPECT_TRUE(beyondTheLine(1.0f)) << "the glass's top is still to build";
  EXPECT_FALSE(beyondTheLine(0.0f)) << "its foot is built";
  // Six punches in all, which primes the machine and takes the line to the top.
  Punch(3);
  ASSERT_TRUE(machine->IsPrimed());
  EXPECT_NEAR(pane->GetMaterial()->GetFloat("_RebuildWorldHeight"), helper->MaxY(), 1e-4f);

  Destroy(Find("Glass"));
  RunFrames(1);
  EXPECT_EQ(rebuildGroups(), 0);
  // The group is handed back for others to use, so the pool holds one more than while the glass
  // had it.
  EXPECT_EQ(MaterialRegistry::Get().groupPool.size(), spare + 1) << "back in the shared pool";
}

}  // namespace
}  // namespace vp
