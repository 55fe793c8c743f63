/*
 * Drives the material group tester by changing its public settings and running frames, after which
 * the tester brings the renderers into line. Two boxes with the same authored material stand under
 * separate roots, so each test can tell a renderer that was included from one that was not.
 * Results are read from the material a renderer shows and from the groups the tester holds.
 */
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/devtools/testers/testers.h"
#include "game/render/materials/material_group.h"
#include "game/render/materials/vp_material_manager.h"
#include "support/world_test.h"

namespace vp {
namespace {

/// A tester with one group over two roots, a shader-feature group over the first root, and a box
/// under each root.
class MatGroupTesterTest : public WorldTest {
 protected:
  // The objects can be loaded once the base fixture is set up.
  void SetUp() override {
    WorldTest::SetUp();
    LoadObjects(R"(
      {"name": "Tester", "components": {"MatGroupTester": {
        "Groups": [{"name": "Tinted", "Roots": [{"RootObj": "/A"}, {"RootObj": "/B"}],
                    "FloatProps": [{"name": "_Tint", "val": 0.5}]}],
        "ShaderFeatureGroups": [{"Roots": [{"RootObj": "/A"}]}]}}},
      {"name": "A", "children": [{"name": "Box", "components": {"MeshRenderer": {
        "mesh": "@builtin/box", "materials": ["@materials/palette#metal"]}}}]},
      {"name": "B", "children": [{"name": "Box", "components": {"MeshRenderer": {
        "mesh": "@builtin/box", "materials": ["@materials/palette#metal"]}}}]})");
    tester = Find<MatGroupTester>("Tester");
    a = Find<Renderer>("A/Box");
    b = Find<Renderer>("B/Box");
    // Taken before a frame has run with a group enabled, so it can serve as the reference for both
    // boxes.
    authored = a->GetMaterial();
  }

  // Reads the material shown at this moment, which changes when a renderer joins or leaves a
  // group, so it must be fetched anew each time.
  static float Tint(const Ref<Renderer>& renderer) {
    return renderer->GetMaterial()->GetFloat("_Tint");
  }

  Ref<MatGroupTester> tester;
  Ref<Renderer> a;
  Ref<Renderer> b;
  Ref<Material> authored;
};

TEST_F(MatGroupTesterTest, AGroupTakesItsEnabledRootsAndFollowsChangedValues) {
  tester->Groups[0].Enabled = true;
  // The first group spans both roots; with the second switched off, just the box under A may join.
  tester->Groups[0].Roots[1].Enabled = false;
  RunFrames();
  const std::shared_ptr<MaterialGroup> group = tester->Groups[0].matGroup;
  ASSERT_TRUE(group);
  EXPECT_EQ(group->GetGroupName(), "Tinted");
  EXPECT_TRUE(group->ContainsRenderer(a));
  EXPECT_FALSE(group->ContainsRenderer(b));
  EXPECT_FLOAT_EQ(Tint(a), 0.5f);

  // One frame must carry both changes: the new value reaches the box already in the group and the
  // one that joins now.
  tester->Groups[0].FloatProps[0].val = 0.25f;
  tester->Groups[0].Roots[1].Enabled = true;
  RunFrames();
  EXPECT_FLOAT_EQ(Tint(a), 0.25f);
  EXPECT_FLOAT_EQ(Tint(b), 0.25f);

  tester->Groups[0].Enabled = false;
  RunFrames();
  EXPECT_FALSE(tester->Groups[0].matGroup);
  EXPECT_EQ(a->GetMaterial(), authored) << "the authored material is shown again";
}

TEST_F(MatGroupTesterTest, InstancingAllGivesEachRendererACopyAndTakesItBack) {
  tester->InstanceAll = true;
  tester->Groups[0].Enabled = true;
  RunFrames();
  // The copy counts as a base material itself, so looking up the base does not lead back to the
  // authored one.
  EXPECT_NE(VPMaterialManager::GetBaseMaterial(a->GetMaterial()), authored);
  EXPECT_NE(a->GetMaterial(), b->GetMaterial());
  EXPECT_FALSE(tester->Groups[0].matGroup) << "nothing else happens while all are instanced";

  tester->InstanceAll = false;
  RunFrames();
  // Once the copies are gone, the group that was enabled all along is formed, and the base is the
  // authored material again.
  EXPECT_EQ(VPMaterialManager::GetBaseMaterial(b->GetMaterial()), authored);
  EXPECT_TRUE(tester->Groups[0].matGroup);
}

TEST_F(MatGroupTesterTest, EntitiesGlitchEachOnItsOwnAndFeatureGroupsMoveBetweenGlobalGroups) {
  tester->TestEntities = true;
  RunFrames();
  ASSERT_EQ(tester->GetEntityGroups().size(), 2u);
  // The entity groups are keyed by renderer, one for each of the two boxes.
  const std::shared_ptr<MaterialGroup> entity = tester->GetEntityGroups().at(a);
  EXPECT_TRUE(entity->IsEntityGroup);
  EXPECT_EQ(entity->GetEnabledFeatures(), VPShaderFeatures::Glitch);
  const float glitch = a->GetMaterial()->GetFloat("_GlitchValue");
  // The glitch value varies, so it is checked against its range of 0 to 3.
  EXPECT_GE(glitch, 0.0f);
  EXPECT_LE(glitch, 3.0f);
  EXPECT_FLOAT_EQ(a->GetMaterial()->GetFloat("_GlitchFrequency"), 1.0f);
  tester->TestEntities = false;
  RunFrames();
  EXPECT_TRUE(tester->GetEntityGroups().empty());

  MatGroupTester::ShaderFeatureGroup& features = tester->ShaderFeatureGroups[0];
  features.ShaderFeatures = VPShaderFeatures::Melt;
  RunFrames();
  // Keeps hold of this group, because the tester's own pointer moves on to another one below.
  const std::shared_ptr<MaterialGroup> melt = features.featureMatGroup;
  ASSERT_TRUE(melt);
  // The tester does not build a group of its own here but uses the global one for the same
  // request.
  EXPECT_EQ(melt,
            VPMaterialManager::GetGlobalMatGroupForFeatureRequest({VPShaderFeatures::Melt, true}));
  EXPECT_TRUE(melt->ContainsRenderer(a));
  EXPECT_FALSE(melt->ContainsRenderer(b));
  // Turning the features off is a request of its own: the box moves to a different group instead
  // of being without one.
  features.EnableFeatures = false;
  RunFrames();
  EXPECT_FALSE(melt->ContainsRenderer(a)) << "left the old group";
  EXPECT_TRUE(features.featureMatGroup->ContainsRenderer(a));
  // With no feature named there is nothing to request, and the pointer is cleared.
  features.ShaderFeatures = VPShaderFeatures::None;
  RunFrames();
  EXPECT_FALSE(features.featureMatGroup);
}

}  // namespace
}  // namespace vp
