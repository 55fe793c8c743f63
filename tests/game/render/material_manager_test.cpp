/*
 * Checks how material groups change what a renderer shows without touching its authored material.
 * Groups come from the material manager, hold property, feature and blend overrides, and make each
 * renderer show a copy of its base with the overrides of its groups applied. Shared setters write
 * to the base and pass through to the copies, except where a group overrides the value. Returning
 * a group or removing a renderer undoes its part, and the last one out brings the base back.
 * Further tests cover shader warm-up and keep heap allocations out of the paths used during play.
 */
#include "engine/content/content.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "game/render/materials/material_registry.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/render/materials/vp_shader_variant_lookup.h"
#include "support/sanitized.h"
#include "support/world_test.h"

namespace vp {
namespace {

using namespace VPMaterialManagerExtensions;
using Features = VPShaderFeatures;

class MaterialManagerTest : public WorldTest {
 protected:
  Ref<Renderer> MakeRenderer() {
    const auto made = Spawn<MeshRenderer>();
    made->SetMaterial(authored);
    return made;
  }
  // Asks for a shared group by default; an entity group follows other rules, as it has no fixed
  // limit here and a renderer accepts just one.
  static auto TakeGroup(std::string_view name, bool isEntity = false) {
    return VPMaterialManager::GetNewMaterialGroup(name, isEntity);
  }
  // Looks up the material at the time of the call. Keep no reference across a change of groups,
  // because the renderer may then show a different copy.
  Material& Shown() const { return *renderer->GetMaterial(); }

  // Must stay declared before renderer, whose initialiser calls MakeRenderer and reads this field.
  Ref<Material> authored = Content::Load<Material>("materials/palette#grey");
  Ref<Renderer> renderer = MakeRenderer();
};

TEST_F(MaterialManagerTest, TwoGroupsShareOneCopyAndLeaveTheAuthoredMaterialBehind) {
  const auto a = TakeGroup("A");
  const auto b = TakeGroup("B", true);
  const auto other = MakeRenderer();
  a->SetFloat("_Gloss", 0.9f);
  a->SetShaderFeatures(Features::Glitch, true);
  for (const auto& group : {a, b}) {
    group->AddRenderer(renderer);
    group->AddRenderer(other);
  }
  // b changes after the renderers have joined, so later changes to a group must reach copies that
  // already exist.
  b->SetColor("_Color", Color::Red());
  b->SetShaderFeatures(Features::Outside, true);

  EXPECT_EQ(renderer->GetMaterial(), other->GetMaterial());
  EXPECT_EQ(Shown().GetName(), "grey (A_B)");
  EXPECT_EQ(Shown().GetKeywords(), (std::vector<std::string>{"GLITCH", "OUTSIDE"}));
  EXPECT_EQ(Shown().GetRenderQueue(), 2005);

  // _Gloss is overridden by a, so the copy keeps 0.9, while _Grid has no override and passes
  // through as 3. Features behave alike: b holds Outside on although the base turns it off, and
  // Unlit arrives from the base.
  SetSharedFloat(authored, "_Gloss", 0.1f);
  SetSharedFloat(authored, "_Grid", 3.0f);
  DisableSharedFeatures(authored, Features::Outside);
  EnableSharedFeatures(authored, Features::Unlit);
  EXPECT_EQ(Shown().GetFloat("_Gloss"), 0.9f);
  EXPECT_EQ(Shown().GetFloat("_Grid"), 3.0f);
  EXPECT_EQ(Shown().GetColor(), Color::Red());
  EXPECT_EQ(Shown().GetKeywords(), (std::vector<std::string>{"GLITCH", "OUTSIDE", "UNLIT"}));

  // Without a's override the copy falls back to the base's present value, the 0.1 written while
  // the override hid it, and not to the value at the time of copying.
  a->ReturnToPool();
  EXPECT_EQ(Shown().GetName(), "grey (B)");
  EXPECT_EQ(Shown().GetFloat("_Gloss"), 0.1f);
  b->ReturnToPool();
  // The last group has gone, so the renderer shows the authored material itself, and b's red never
  // reached that.
  EXPECT_EQ(renderer->GetMaterial(), authored);
  EXPECT_NE(authored->GetColor(), Color::Red());
}

TEST_F(MaterialManagerTest, TheSharedPoolIsFixedAndHandsBackWhatWasReturnedLast) {
  std::vector<std::shared_ptr<MaterialGroup>> groups;
  // The pool gives out 63 shared groups; the next request logs an error and returns null.
  for (int i = 0; i < 63; ++i) groups.push_back(TakeGroup("Shared"));
  ExpectError("Too many simultaneous non-entity Material Groups");
  EXPECT_FALSE(TakeGroup("One too many"));

  groups[7]->SetFloat("_Gloss", 1.0f);
  groups[7]->AddRenderer(renderer);
  const Ref<Material> copy = renderer->GetMaterial();
  groups[7]->ReturnToPool();
  // The second return must do nothing. If it put the group into the pool twice, the request named
  // "Returned twice" would succeed and two users would hold one group.
  groups[7]->ReturnToPool();
  EXPECT_EQ(TakeGroup("Again"), groups[7]);
  EXPECT_FALSE(TakeGroup("Returned twice"));
  // The reused group shows the same copy as before, but its earlier _Gloss override must be gone
  // from it.
  groups[7]->AddRenderer(renderer);
  EXPECT_EQ(renderer->GetMaterial(), copy);
  EXPECT_EQ(copy->GetFloat("_Gloss"), authored->GetFloat("_Gloss"));

  // Entity groups go past the shared limit, and their IDs count up from 0 in a new world.
  for (int i = 0; i < 70; ++i) EXPECT_EQ(TakeGroup("Entity", true)->GroupKey.EntityID, i);
  // A new manager makes the groups of the one before it invalid, even for holders who still keep a
  // pointer.
  Spawn<VPMaterialManager>();
  EXPECT_FALSE(groups[0]->IsValid());
  EXPECT_TRUE(VPMaterialManager::GetGlobalNoVac()->IsValid());
}

TEST_F(MaterialManagerTest, ARendererHasOneEntityGroup) {
  TakeGroup("First", true)->AddRenderer(renderer);
  const auto second = TakeGroup("Second", true);
  second->AddRenderer(renderer);
  // The second entity group refuses the renderer and logs the name of the one that owns it.
  EXPECT_EQ(CountLogged("already assigned to entity group First!"), 1);
  EXPECT_EQ(second->GetChildRendererCount(), 0);
}

TEST_F(MaterialManagerTest, GroupsWithEqualKeysKeepTheirOwnValues) {
  const auto shared = TakeGroup("Shared");
  const Ref<Renderer> renderers[] = {renderer, MakeRenderer()};
  for (int i = 0; i < 2; ++i) {
    // These groups do not come from the pool, so nothing gives them distinct keys. Combined with
    // the same shared group they look alike by key, and a lookup by key alone would show the
    // second renderer the first one's _Owner.
    const auto direct = std::make_shared<MaterialGroup>();
    direct->SetInt("_Owner", i + 1);
    // The local pointer ends with this pass of the loop, yet the values must still show after it.
    direct->AddRenderer(renderers[i]);
    shared->AddRenderer(renderers[i]);
  }
  EXPECT_EQ(renderers[0]->GetMaterial()->GetInt("_Owner"), 1);
  EXPECT_EQ(renderers[1]->GetMaterial()->GetInt("_Owner"), 2);
}

TEST_F(MaterialManagerTest, AnInstanceKeepsItsGroupsWhoseCopiesFollowIt) {
  const auto group = TakeGroup("Space");
  group->SetInt("_SpaceIndex", 1);
  group->AddRenderer(renderer);
  const Ref<Material> instance = AssignMaterialInstance(renderer);
  // Asking again returns the instance that the renderer already has instead of stacking another on
  // top.
  EXPECT_EQ(AssignMaterialInstance(renderer), instance);
  // The instance now serves as the base, so a shared write to it reaches the copy shown, next to
  // the group's _SpaceIndex, and leaves the authored material alone.
  SetSharedFloat(instance, "_Gloss", 0.5f);
  EXPECT_EQ(Shown().GetFloat("_Gloss"), 0.5f);
  EXPECT_EQ(Shown().GetSpaceIndex(), 1);
  EXPECT_NE(authored->GetFloat("_Gloss"), 0.5f);

  group->RemoveRenderer(renderer);
  EXPECT_EQ(RevertToBaseMaterial(renderer), authored);
  // Reverting lets go of the instance, so the next request makes a new one.
  EXPECT_NE(AssignMaterialInstance(renderer), instance);
  // The renderer was given a single material, so index 3 yields null.
  EXPECT_FALSE(AssignMaterialInstance(renderer, 3));
}

TEST_F(MaterialManagerTest, BlendModesAndOffsetsSetTheQueueAndEndWithTheGroupsUse) {
  const auto group = TakeGroup("Fade");
  group->AddRenderer(renderer);
  group->SetBlendMode(BlendModes::AlphaBlend);
  EXPECT_TRUE(IsTransparent(renderer->GetMaterial()));
  EXPECT_EQ(Shown().GetInt("_DstBlend"), 10);
  // The offset counts from the queue of the blend mode in force, here 3000 for a transparent
  // material.
  group->SetRenderQueueOffset(-7);
  EXPECT_EQ(Shown().GetRenderQueue(), 3000 - 7);

  group->ReturnToPool();
  // The pool hands back what was returned last, so this is the same group again; neither its blend
  // mode nor its offset of -7 may carry over.
  TakeGroup("Next")->AddRenderer(renderer);
  EXPECT_EQ(Shown().GetRenderQueue(), 2001);
  EXPECT_EQ(Shown().GetInt("_DstBlend"), 0);
}

TEST_F(MaterialManagerTest, FeatureGroupsAreSharedUntilReturned) {
  const VPFeatureRequest request{Features::Glitch | Features::DataBump, false};
  const auto group = VPMaterialManager::GetGlobalMatGroupForFeatureRequest(request);
  EXPECT_EQ(group->GetGroupName(), "GLITCH/DATA_BUMP_OFF");
  EXPECT_EQ(VPMaterialManager::GetGlobalMatGroupForFeatureRequest(request), group);
  group->ReturnToPool();
  // Takes the returned group out of the pool under another name. The manager must have forgotten
  // it as the group for this request, or the next caller would share it with a stranger.
  TakeGroup("Takes its place");
  EXPECT_NE(VPMaterialManager::GetGlobalMatGroupForFeatureRequest(request), group);
}

TEST_F(MaterialManagerTest, DestroyedRenderersLeaveTheirGroupsWithTheUnusedAssets) {
  const auto group = TakeGroup("Lasting");
  group->AddRenderer(renderer);
  TakeGroup("Owner", true)->AddRenderer(renderer);
  // Nobody removes the renderer or returns the groups; the count is checked once the sweep for
  // unused assets has finished.
  Destroy(renderer);
  RunFrames();
  const auto sweep = Scenes::FreeUnusedAssets();
  ASSERT_TRUE(RunUntil([&] { return sweep->IsDone(); }));
  EXPECT_EQ(group->GetChildRendererCount(), 0);
}

TEST_F(MaterialManagerTest, ASceneWarmsItsFirstCandidateUnlessOneIsWarm) {
  const auto lookup = Create<VPShaderVariantLookup>();
  std::vector<Ref<ShaderVariantSet>> sets;
  for (const char* name : {"a", "b"}) {
    auto& container = lookup->CollectionContainers.emplace_back();
    container.name = name;
    container.entries.push_back({{VPTargetPlatform::StandaloneHeadset},
                                 VPShaderLODs::Standard,
                                 sets.emplace_back(Create<ShaderVariantSet>())});
  }
  // For "One" the unknown name is skipped and b, the first that exists, is warmed. "Two" then
  // lists a first, but as its b is already warm, a stays cold. "Unknown" has no entry and does
  // nothing.
  lookup->SceneCollectionLookups = {{"One", {"missing", "b", "a"}}, {"Two", {"a", "b"}}};
  for (const char* scene : {"Unknown", "One", "Two"}) lookup->WarmShadersForScene(scene);
  EXPECT_FALSE(sets[0]->IsWarm());
  EXPECT_TRUE(sets[1]->IsWarm());

  ExpectError("Invalid shared collection 2 requested!");
  // The loop runs one past the end on purpose: with two shared collections, index 2 is the one
  // that raises the expected error.
  for (int i = 0; i <= VPShaderVariantLookup::GetNSharedCollections(); ++i) {
    VPShaderVariantLookup::WarmSharedCollection(i);
  }
  auto& shared = VPShaderVariantLookup::GetInstance()->SharedCollectionContainers;
  EXPECT_TRUE(shared.at(1).GetActiveCollection()->IsWarm());
}

TEST_F(MaterialManagerTest, RegroupingReusesItsCopyAndSharedSettersAllocateNothing) {
  const auto group = TakeGroup("Blink");
  group->SetFloat("_Gloss", 0.5f);
  group->SetShaderFeatures(Features::Pulse, true);
  group->AddRenderer(renderer);
  const Ref<Material> copy = renderer->GetMaterial();
  for (int i = 0; i < 3; ++i) {
    // The group is empty in between, so its copy must outlive its last renderer to be found again.
    group->RemoveRenderer(renderer);
    group->AddRenderer(renderer);
  }
  EXPECT_EQ(renderer->GetMaterial(), copy);

  const PropertyId grid("_Grid");
  const PropertyId color("_Color");
  const auto setBoth = [&] {
    SetSharedFloat(authored, grid, 2.0f);
    SetSharedColor(authored, color, Color::Red());
  };
  // One call goes first without counting, so that only repeated calls are held to zero
  // allocations.
  setBoth();
  EXPECT_EQ(CountAllocations(setBoth), 0);
  EXPECT_EQ(copy->GetFloat(grid), 2.0f);
  EXPECT_EQ(copy->GetFloat("_Gloss"), 0.5f);
}

TEST_F(MaterialManagerTest, ANewSetOfGroupsMakesItsCopiesWithoutTheHeap) {
#ifdef VP_TEST_SANITIZED
  GTEST_SKIP() << "Under the address sanitizer the pool hands every block to the heap";
#endif
  // Names this long do not fit in the buffer inside a std::string, so building a joined name
  // carelessly would show up as an allocation.
  const auto owner = TakeGroup("Hover drone of the plaza swarm (17)", true);
  const std::shared_ptr<MaterialGroup> flickers[] = {TakeGroup("Damage flicker of a hover drone"),
                                                     TakeGroup("Stun flicker"), TakeGroup("Charm")};
  const auto other = MakeRenderer();
  owner->AddRenderer(renderer);
  owner->AddRenderer(other);

  // Each flicker takes the next combined group from the pool, which goes round: past its first
  // round, the groups come back with the copies they made for another flicker and are renamed.
  // In the first round the base material's list of copies grows as they are made.
  const int round = VPMaterialManager::nonEntityGroupLimit;
  for (int i = 0; i < 2 * round + 1; ++i) {
    const auto& flicker = flickers[i % 3];
    const int taken = CountAllocations([&] {
      flicker->AddRenderer(renderer);
      flicker->AddRenderer(other);
    });
    // Passes between the first and the end of the first round go unchecked, because the list of
    // copies may still grow there.
    if (i == 0 || i >= round) EXPECT_EQ(taken, 0) << "flicker " << i;
    // Names are compared outside the counted calls, as building the expected string allocates.
    EXPECT_EQ(Shown().GetName(),
              "grey (Hover drone of the plaza swarm (17)_" + flicker->GetGroupName() + ")");
    EXPECT_EQ(renderer->GetMaterial(), other->GetMaterial());
    EXPECT_EQ(CountAllocations([&] {
                flicker->RemoveRenderer(renderer);
                flicker->RemoveRenderer(other);
              }),
              0);
    EXPECT_EQ(Shown().GetName(), "grey (Hover drone of the plaza swarm (17))");
  }
}

// A base material's keywords are kept as it is first copied, which may be in the middle of a fight:
// a tool's first infestation copies the copies that its renderers show. They go into room kept in
// hand.
TEST_F(MaterialManagerTest, ABaseFirstSeenKeepsItsKeywordsWithoutTheHeap) {
#ifdef VP_TEST_SANITIZED
  GTEST_SKIP() << "Under the address sanitizer the pool hands every block to the heap";
#endif
  const auto rebuild = TakeGroup("Left Arm Tools");
  rebuild->SetShaderFeatures(Features::Rebuild, true);
  rebuild->AddRenderer(renderer);
  const Ref<Material> rebuilt = renderer->GetMaterial();
  // Without a keyword there would be nothing to keep, and the count of zero would prove nothing.
  ASSERT_FALSE(rebuilt->GetKeywords().empty());
  MaterialRegistry& registry = MaterialRegistry::Get();
  const KeywordSet* kept = nullptr;
  // The copy has not served as a base before, so this first lookup is the one that must store its
  // keywords. The comparison waits until counting is over.
  EXPECT_EQ(CountAllocations([&] { kept = &registry.GetDefaultKeywords(rebuilt); }), 0);
  EXPECT_EQ(kept->GetAll(), rebuilt->GetKeywords());
}

}  // namespace
}  // namespace vp
