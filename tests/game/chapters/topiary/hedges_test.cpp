/*
 * Checks how hedge chunks dissolve, get vacuumed, regrow, tear off in a hand and blow back out. A
 * test boots a scene with short effect times, starts an effect on a chunk and runs time past its
 * end. The chunks share one HedgeChunkComputeManager: a started effect takes a range of the leaf
 * buffer and a place in the active list until it ends or is removed. Where a test sets leaf counts
 * itself, it resizes dynamicLeafInfo before the effect starts, because the count decides whether
 * the chunk fits.
 */
#include "engine/physics/rigid_body.h"
#include "engine/render/compute.h"
#include "game/chapters/topiary/hedges/hedge_chunk.h"
#include "game/chapters/topiary/hedges/hedge_chunk_area.h"
#include "game/chapters/topiary/hedges/hedge_chunk_compute_manager.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/vp_object.h"
#include "support/player_test.h"

namespace vp {
namespace {

using Behaviors = HedgeChunkComputeManager::Behaviors;

// Gives the JSON of one kinematic chunk; the chunks differ only in name and x unless `extra` adds
// more. `extra` lands straight after the number 0.1, so text passed in it has to begin with a
// comma. Doubled braces are fmt's escape for single ones, so a component added here needs its
// braces doubled too.
std::string Chunk(std::string_view name, float x, std::string_view extra = {}) {
  return fmt::format(R"({{"name": "{}", "position": [{}, 1.2, 1.5], "components": {{
    "RigidBody": {{"isKinematic": true}}, "BoxCollider": {{"size": [0.4, 0.4, 0.4]}},
    "VPObject": {{"useOwnMovementControls": true}},
    "HedgeChunk": {{"TotalVolume": 0.1{}}}}}}})",
                     name, x, extra);
}

// A leaf buffer of 100 records; a dissolve lasts 0.2 s, a vacuum 10 s and a regrow 0.3 s.
const std::string kHedges = fmt::format(
    R"({{"name": "Hedge leaves", "components": {{"HedgeChunkComputeManager": {{
      "LeafComputeShader": "@shaders/hedge_leaves.compute", "MaxBufferSize": 100,
      "BehaviorData": [{{"MinDuration": 0.2, "MaxDuration": 0.2}}, {{"MinDuration": 10, "MaxDuration": 10}},
                       {{"MinDuration": 0.2, "MaxDuration": 0.2}}, {{"MinDuration": 0.2, "MaxDuration": 0.2}},
                       {{"MinDuration": 0.3, "MaxDuration": 0.3}}]}}}}}},
    {}, {}, {}, {}, {})",
    Chunk("A", -2), Chunk("B", -1), Chunk("C", 0), Chunk("D", 1), Chunk("Huge", 2));

// Boots kHedges for each test. The leaf counts are picked against the buffer of 100: A, B and C
// add up to 40 + 50 + 10 = 100 and fill it exactly, D with 11 is one too many for the place C
// takes, and Huge with 101 does not fit even in an empty buffer.
class HedgesTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    BootOnFoot(kHedges);
    manager = Find<HedgeChunkComputeManager>("Hedge leaves");
    for (auto [name, leaves] :
         {std::pair{"A", 40}, {"B", 50}, {"C", 10}, {"D", 11}, {"Huge", 101}}) {
      Find<HedgeChunk>(name)->dynamicLeafInfo.resize(leaves);
    }
  }
  static HedgeChunk& At(std::string_view name) { return *Find<HedgeChunk>(name); }
  // Looks the chunk up in the active list by identity and gives -1 when no effect of it is
  // running. 0 is a real start, so it can't stand for absence.
  int StartOf(std::string_view name) const {
    for (const auto& entry : manager->GetActiveChunks()) {
      if (entry.ChunkObject == Find<HedgeChunk>(name)) return entry.StartBufferInd;
    }
    return -1;
  }

  Ref<HedgeChunkComputeManager> manager;
};

// Ranges are handed out front to back: A gets records 0 to 39, B 40 to 89 and C 90 to 99. D needs
// 11 records while A still holds the front, so its start is refused. The later steps depend on the
// clock: A is done at 0.2 s, B's regrow at 0.3 s, and the vacuums of C and D would last 10 s.
TEST_F(HedgesTest, TheLeafBufferIsSharedAsARing) {
  ASSERT_TRUE(At("A").Dissolve());
  ASSERT_TRUE(At("B").VacuumScatter());
  EXPECT_EQ(StartOf("A"), 0);
  EXPECT_EQ(StartOf("B"), 40);
  ASSERT_TRUE(At("C").VacuumScatter());
  EXPECT_EQ(StartOf("C"), 90) << "ten leaves fit exactly at the end";
  EXPECT_FALSE(At("D").VacuumScatter()) << "no room at either end";
  EXPECT_TRUE(At("D").IsIntact() && !At("D").IsDissolved()) << "a refused start changes nothing";

  // A restart keeps its range; the regrow of B replaces its vacuum in place.
  ASSERT_TRUE(At("B").Regrow());
  EXPECT_EQ(StartOf("B"), 40);
  EXPECT_EQ(manager->GetActiveChunks().size(), 3u);

  // At 0.25 s the dissolve of 0.2 s has ended but the regrow of 0.3 s has not, so only A's records
  // 0 to 39 are free and D's 11 have to go there.
  RunSeconds(0.25f);
  EXPECT_FALSE(Find("A")->IsActiveSelf()) << "a dissolved chunk is gone when its time is up";
  ASSERT_TRUE(At("D").VacuumScatter());
  EXPECT_EQ(StartOf("D"), 0) << "the freed front of the buffer";

  // Now 0.45 s have passed since the regrow started, which is past its 0.3 s. C and D are still in
  // their vacuum, hence the forced removals that follow.
  RunSeconds(0.2f);
  EXPECT_TRUE(Find("B")->IsActiveSelf());
  EXPECT_TRUE(At("B").IsIntact() && !At("B").IsRegrowing()) << "a regrown chunk is whole again";
  ASSERT_TRUE(manager->ForceRemoveChunk(At("C")));
  EXPECT_FALSE(Find("C")->IsActiveSelf());
  ASSERT_TRUE(manager->ForceRemoveChunk(At("D")));
  EXPECT_FALSE(manager->ForceRemoveChunk(At("D")));
  EXPECT_EQ(manager->GetNextAvailableBufferInd(), 0);
  EXPECT_EQ(manager->bufferRoom(), 100) << "the whole buffer is free again";
}

// A leaf shader without the leaf kernels, and a duration for the first effect only: each gap is
// named, nothing is dispatched, and the effects still run their course.
TEST_F(PlayerTest, ALeafShaderWithoutItsKernelsNamesThemAndTheEffectsStillEnd) {
  std::string hedges(kHedges);
  const std::string_view shader = "@shaders/hedge_leaves.compute";
  hedges.replace(hedges.find(shader), shader.size(), "@shaders/steam.compute");
  const size_t data = hedges.find(R"("BehaviorData": [)");
  // The entries hold braces but no square brackets, so the first ']' after the key closes the
  // whole list. The `+ 1` in the length below takes that bracket out too, as the replacement
  // brings its own.
  const size_t end = hedges.find(']', data);
  hedges.replace(data, end + 1 - data,
                 R"("BehaviorData": [{"MinDuration": 0.2, "MaxDuration": 0.2}])");
  BootOnFoot(hedges);
  ExpectError("the leaf shader has no kernel Leaf");
  ExpectError("BehaviorData has no entry for Vacuum; the effect lasts no time");
  const Ref<HedgeChunkComputeManager> manager = Find<HedgeChunkComputeManager>("Hedge leaves");
  for (Behaviors behavior : EnumValues<Behaviors>()) EXPECT_LT(manager->GetKernel(behavior), 0);
  Find<HedgeChunk>("A")->dynamicLeafInfo.resize(40);
  Find<HedgeChunk>("B")->dynamicLeafInfo.resize(50);
  ASSERT_TRUE(Find<HedgeChunk>("A")->Dissolve());
  ASSERT_TRUE(Find<HedgeChunk>("B")->VacuumScatter());
  // 0.3 s is past A's 0.2 s. B's vacuum has no duration entry and counts as lasting no time, so
  // both must have left the active list although no kernel ran.
  RunSeconds(0.3f);
  EXPECT_FALSE(Find("A")->IsActiveSelf()) << "dissolved when its time is up";
  EXPECT_TRUE(manager->GetActiveChunks().empty()) << "the vacuum with no time is over too";
}

// The group count is the leaf count divided by 16, rounded up: 40 / 16 gives 3 groups with room
// for 48 leaves, 50 / 16 gives 4 with room for 64. Both effects set the same shader variables, so
// after a frame only the values of the last dispatch can be read, here those of B.
TEST_F(HedgesTest, EachRunningEffectIsDispatchedInGroupsOfSixteenAfterTheFrame) {
  const Ref<ComputeProgram> shader = manager->GetLeafComputeShader();
  for (Behaviors behavior : EnumValues<Behaviors>()) EXPECT_GE(manager->GetKernel(behavior), 0);
  ASSERT_TRUE(At("A").Dissolve());       // 40 leaves: 3 groups
  ASSERT_TRUE(At("B").VacuumScatter());  // 50 leaves: 4 groups, dispatched last
  RunFrames(1);
  EXPECT_EQ(shader->GetLastDispatch().kernel, manager->GetKernel(Behaviors::Vacuum));
  EXPECT_EQ(shader->GetLastDispatch().groups.x, 4);
  EXPECT_EQ(shader->GetInt("_StartInd"), 40);
  EXPECT_EQ(shader->GetInt("_LeafCount"), 50);
  EXPECT_EQ(shader->GetBuffer("_LeafParticles"), manager->GetBuffer());
  EXPECT_EQ(At("B").GetDynamicMaterial(), nullptr) << "this chunk has no leaf renderer";

  // With B gone, A's dispatch becomes the last one of the frame and can be checked. This relies on
  // A still running, so less than its 0.2 s may pass before the check.
  ASSERT_TRUE(manager->ForceRemoveChunk(At("B")));
  RunFrames(1);
  EXPECT_EQ(shader->GetLastDispatch().kernel, manager->GetKernel(Behaviors::Dissolve));
  EXPECT_EQ(shader->GetLastDispatch().groups.x, 3);
  EXPECT_EQ(shader->GetVector("_LocalDisplacement"), Vec4()) << "no pull: zero, not NaN";
}

// Huge has 101 leaves for 100 records, so waiting would not help and both starts are refused. The
// log is counted because a chunk can be asked again and again; only the first refusal may report
// it.
TEST_F(HedgesTest, AChunkLargerThanTheBufferIsReportedOnce) {
  ExpectError("Max buffer size not large enough for chunk");
  EXPECT_FALSE(At("Huge").Dissolve());
  EXPECT_FALSE(At("Huge").Dissolve());
  EXPECT_EQ(CountLogged("Max buffer size not large enough for chunk"), 1);
  EXPECT_TRUE(At("Huge").IsIntact());
}

}  // namespace
}  // namespace vp

namespace vp {
namespace {

// Adds hand control to the hedge scene. C rests at x = 0, so a hand offset along x is also the
// hand's world x.
class HedgePullTest : public HedgesTest {
 protected:
  /// Takes hold of chunk C with the right hand where it stands, then moves the hand by `offset`.
  void GrabAndPull(Vec3 offset) {
    const Vec3 point = Find("C")->GetTransform()->GetPosition();
    Device().Teleport(TrackedPart::RightHand, {point, Quat::Identity()});
    RunFrames(8);
    Grip(Side::Right, 0.5f);
    // Closing the grip may not pick the chunk up by itself, so the hand is told to take it when it
    // holds nothing.
    if (!Player().rightMindHand->GetGrabbedObject()) {
      Player().rightMindHand->Grab(*Find<VPObject>("C"), point);
    }
    RunFrames(2);
    ASSERT_EQ(Player().rightMindHand->GetGrabbedObject(), Find<VPObject>("C"));
    Device().Teleport(TrackedPart::RightHand, {point + offset, Quat::Identity()});
    RunFrames(12);
  }
};

TEST_F(HedgePullTest, APullHoldsWithinTheReachAndTearsTheChunkBeyondIt) {
  // A volume of 0.1 at scale 1 reaches 2.2 m.
  GrabAndPull({2.15f, 0, 0});
  EXPECT_FALSE(At("C").IsDissolved());
  EXPECT_FALSE(At("C").IsIntact()) << "held, it is no longer intact";
  const Vec3 rest{0, 1.2f, 1.5f};
  // In numbers: 2.15^2 / 2.2^2 is about 0.955, its tenth power about 0.631, and 2.15 * 0.631 / 16
  // about 0.085 m. Without the easing it would be 0.134 m, well outside the tolerance of 0.01, so
  // the check tells the two apart.
  const float ease = std::pow((2.15f * 2.15f) / (2.2f * 2.2f), 10.0f);
  EXPECT_NEAR(Find("C")->GetTransform()->GetPosition().x, rest.x + 2.15f * ease / 16.0f, 0.01f)
      << "it follows the hand a sixteenth of the eased way";

  // The offset counts from the resting place and not from where the chunk hangs now; 2.3 m is past
  // the reach of 2.2 m and tears it.
  Device().Teleport(TrackedPart::RightHand, {rest + Vec3(2.3f, 0, 0), Quat::Identity()});
  RunFrames(6);
  EXPECT_TRUE(At("C").IsDissolved());
  EXPECT_TRUE(Find<VPObject>("C")->ungrabbable);
  EXPECT_FALSE(Find<VPObject>("C")->isGrabbed) << "torn out, it leaves the hand";
  RunSeconds(0.25f);
  EXPECT_FALSE(Find("C")->IsActiveSelf());
}

// A pull of 2.1 m stays below the reach of 2.2 m. The checks at 0.2 s and 0.4 s lie on either side
// of 0.35 s, so a chunk that snaps back at once fails as well as one that takes too long.
TEST_F(HedgePullTest, ReleasedShortOfTheReachItSpringsBackIn035Seconds) {
  GrabAndPull({2.1f, 0, 0});
  ASSERT_FALSE(At("C").IsDissolved());
  Grip(Side::Right, 0.0f);
  RunSeconds(0.2f);
  EXPECT_FALSE(At("C").IsIntact());
  RunSeconds(0.2f);
  EXPECT_TRUE(At("C").IsIntact());
  EXPECT_TRUE(IsNear(Find("C")->GetTransform()->GetPosition(), {0, 1.2f, 1.5f}));
}

// Two chunks of one hedge, each with its own surfaces, and the hedge's combined shell.
constexpr char kArea[] = R"(
  {"name": "Hedge leaves", "components": {"HedgeChunkComputeManager": {
    "LeafComputeShader": "@shaders/hedge_leaves.compute", "MaxBufferSize": 100,
    "BehaviorData": [{"MinDuration": 0.2, "MaxDuration": 0.2}, {"MinDuration": 1, "MaxDuration": 1},
      {"MinDuration": 0.2, "MaxDuration": 0.2}, {"MinDuration": 0.2, "MaxDuration": 0.2},
      {"MinDuration": 0.2, "MaxDuration": 0.2}]}}},
  {"name": "Hedge", "components": {"HedgeChunkArea": {"ChildChunks": ["Left", "Right"],
    "CombinedOuterSurfaceRenderer": "Shell"}}, "children": [
    {"name": "Shell", "components": {"MeshRenderer": {"mesh": "@builtin/box"}}},
    {"name": "Left", "position": [-0.5, 1, 3], "components": {"RigidBody": {"isKinematic": true},
      "VPObject": {"useOwnMovementControls": true}, "HedgeChunk": {"ParentArea": "..", "AdjacentChunks": ["../Right"],
        "OuterSurfaceRoot": "Outer", "OuterSurface": "Outer", "FullSurfaceRoot": "Full", "FullSurface": "Full/Mesh",
        "ColliderRoot": "Col", "DynamicLeafRoot": "Leaves"}},
     "children": [{"name": "Outer", "components": {"MeshRenderer": {"mesh": "@builtin/box"}}},
       {"name": "Full", "active": false, "children": [{"name": "Mesh", "components": {"MeshRenderer": {"mesh": "@builtin/box"}}}]},
       {"name": "Col", "components": {"BoxCollider": {}}}, {"name": "Leaves", "active": false}]},
    {"name": "Right", "position": [0.5, 1, 3], "components": {"RigidBody": {"isKinematic": true},
      "VPObject": {"useOwnMovementControls": true}, "HedgeChunk": {"ParentArea": "..", "AdjacentChunks": ["../Left"],
        "OuterSurfaceRoot": "Outer", "OuterSurface": "Outer", "FullSurfaceRoot": "Full", "FullSurface": "Full/Mesh",
        "ColliderRoot": "Col", "DynamicLeafRoot": "Leaves"}},
     "children": [{"name": "Outer", "components": {"MeshRenderer": {"mesh": "@builtin/box"}}},
       {"name": "Full", "active": false, "children": [{"name": "Mesh", "components": {"MeshRenderer": {"mesh": "@builtin/box"}}}]},
       {"name": "Col", "components": {"BoxCollider": {}}}, {"name": "Leaves", "active": false}]}]})";

// Left and Right name each other as adjacent. Breaking Left swaps three things: the hedge's
// combined Shell goes, Right changes from its Outer to its Full surface, and Left trades its
// collider for its dynamic leaves. Regrowing Left, the only broken chunk, has to undo all of this.
TEST_F(PlayerTest, ABrokenChunkShowsTheInsidesOfItsHedgeUntilItRegrows) {
  BootOnFoot(kArea);
  const auto area = Find<HedgeChunkArea>("Hedge");
  const auto left = Find<HedgeChunk>("Hedge/Left");
  const auto right = Find<HedgeChunk>("Hedge/Right");
  for (auto chunk : {left, right}) chunk->dynamicLeafInfo.resize(8);
  // In the scene Full/Mesh is not inactive itself, it only sits below the inactive Full, so the
  // state has to be read through the parents.
  const auto shown = [](std::string_view path) { return Find(path)->IsActiveInHierarchy(); };

  ASSERT_TRUE(left->Dissolve());
  EXPECT_FALSE(area->IsIntact());
  EXPECT_FALSE(shown("Hedge/Shell"));
  EXPECT_TRUE(shown("Hedge/Right/Full/Mesh")) << "the neighbour shows its closed surface";
  EXPECT_FALSE(shown("Hedge/Right/Outer"));
  EXPECT_FALSE(shown("Hedge/Left/Col"));
  EXPECT_TRUE(shown("Hedge/Left/Leaves"));
  RunSeconds(0.3f);
  EXPECT_FALSE(Find("Hedge/Left")->IsActiveSelf());

  ASSERT_TRUE(left->Regrow());
  EXPECT_TRUE(Find("Hedge/Left")->IsActiveSelf()) << "a regrow brings a gone chunk back";
  EXPECT_TRUE(left->IsRegrowing());
  RunSeconds(0.3f);
  EXPECT_TRUE(left->IsIntact() && !left->IsRegrowing());
  EXPECT_TRUE(area->IsIntact());
  EXPECT_TRUE(shown("Hedge/Shell"));
  EXPECT_FALSE(shown("Hedge/Right/Full/Mesh"));
  EXPECT_TRUE(shown("Hedge/Left/Col"));
  EXPECT_TRUE(Find<VPObject>("Hedge/Left")->isConsumable);

  // A reset in the middle of an effect drops it: the chunk stays, whole.
  ASSERT_TRUE(right->ImpactDissolve());
  area->ForwardDoReset();
  // 0.3 s outlasts every duration in kArea but the vacuum's 1 s, so a dissolve that survived the
  // reset would have switched Right off by now.
  RunSeconds(0.3f);
  EXPECT_TRUE(Find("Hedge/Right")->IsActiveSelf());
  EXPECT_TRUE(right->IsIntact() && !right->IsDissolved());
  EXPECT_TRUE(area->IsIntact());
  EXPECT_TRUE(Find<HedgeChunkComputeManager>("Hedge leaves")->GetActiveChunks().empty());
}

}  // namespace
}  // namespace vp

#include "game/tools/shop_vac/shop_vac_tool.h"
#include "support/arms_test.h"

namespace vp {
namespace {

// The vacuum lasts 5 s so that it is still running when the shop-vac has swallowed the bush.
// Gravity is off for both crates, so falling adds nothing to the speeds compared at the end.
constexpr char kVacHedge[] = R"(
  {"name": "Hedge leaves", "components": {"HedgeChunkComputeManager": {
    "LeafComputeShader": "@shaders/hedge_leaves.compute", "MaxBufferSize": 100,
    "BehaviorData": [{"MinDuration": 0.2, "MaxDuration": 0.2}, {"MinDuration": 5, "MaxDuration": 5},
      {"MinDuration": 0.2, "MaxDuration": 0.2}, {"MinDuration": 0.2, "MaxDuration": 0.2},
      {"MinDuration": 0.2, "MaxDuration": 0.2}]}}},
  {"name": "Bush", "position": [0, 3, 4], "components": {"RigidBody": {"isKinematic": true},
    "BoxCollider": {}, "VPObject": {"useOwnMovementControls": true}, "HedgeChunk": {}}},
  {"name": "Near crate", "layer": "ExteriorDynamic", "components": {"RigidBody": {"useGravity": false},
    "BoxCollider": {"size": [0.5, 0.5, 0.5]}, "VPObject": {}}},
  {"name": "Far crate", "layer": "ExteriorDynamic", "components": {"RigidBody": {"useGravity": false},
    "BoxCollider": {"size": [0.5, 0.5, 0.5]}, "VPObject": {}}})";

TEST_F(ArmsTest, AVacuumedChunkIsEatenAndBlownOutAsALeafyBlast) {
  Possess(kVacHedge);
  const auto bush = Find<HedgeChunk>("Bush");
  bush->dynamicLeafInfo.resize(20);
  ShopVacTool& vac = *Mech().vacuumTool;
  Mount(Mech().vacuumTool);
  bush->AttemptVac(vac);
  EXPECT_TRUE(bush->IsDissolved());
  EXPECT_EQ(HedgeChunk::lastVacTime, Time::Now());
  const float started = Time::Now();
  bush->AttemptVac(vac);  // a dissolved chunk is not asked twice
  ASSERT_TRUE(RunUntil([&] { return Find<VPObject>("Bush")->isInside; }, 1.5f));
  const float took = Time::Now() - started;
  // In numbers this is 0.714 s to 0.833 s. The upper bound gets 0.05 s more because the end is
  // only noticed at a frame boundary.
  EXPECT_GE(took, 1.0f / 1.4f);
  EXPECT_LE(took, 1.0f / 1.2f + 0.05f) << "the shop-vac eats it after 1/1.4 to 1/1.2 s";
  ASSERT_TRUE(RunUntil([&] { return !Find("Bush")->IsActiveInHierarchy(); }, 3.0f));
  // The two waits can take about 1.5 + 3 = 4.5 s together at most, which is less than the vacuum's
  // 5 s, so the entry is still expected here.
  EXPECT_EQ(Find<HedgeChunkComputeManager>("Hedge leaves")->GetActiveChunks().size(), 1u)
      << "the hose hides it before it arrives, so its vacuum plays on";

  // Blown back out: whatever is before the mouth is pushed, the nearer the harder.
  const Transform& mouth = *vac.vacMouth;
  Find("Near crate")->GetTransform()->SetPosition(mouth.GetPosition() + mouth.GetForward() * 2.0f);
  Find("Far crate")->GetTransform()->SetPosition(mouth.GetPosition() + mouth.GetForward() * 9.0f);
  RunFrames(1);
  bool hintUsed = false;
  bush->OnRegurgitate(RegurgitationDestination::OuterWorld, {}, hintUsed);
  RunFrames(2);
  const float nearSpeed = Find<RigidBody>("Near crate")->GetVelocity().Length();
  const float farSpeed = Find<RigidBody>("Far crate")->GetVelocity().Length();
  EXPECT_GT(nearSpeed, farSpeed);
  EXPECT_GT(farSpeed, 0.0f);
  EXPECT_GT(Dot(Find<RigidBody>("Near crate")->GetVelocity(), mouth.GetForward()), 0.0f);
}

}  // namespace
}  // namespace vp

#include "engine/render/material.h"

namespace vp {
namespace {

// Runs against the bundled templates, so the leaves are authored and no list is resized. The chunk
// is the first to start an effect, which is why its range begins at 0 and stored[3] is its own
// leaf 3; behind another chunk the index would be the start plus 3.
TEST_F(PlayerTest, TheBundledHedgeTearsApartAndItsLeavesReadTheSharedBuffer) {
  BootOnFoot(R"({"name": "Leaves", "template": "@templates/topiary/hedge_leaves"},
    {"name": "Garden hedge", "template": "@templates/topiary/hedge", "position": [0, 0, 4]})");
  const auto chunk = Find<HedgeChunk>("Garden hedge/Chunks/NW");
  const auto manager = HedgeChunkComputeManager::Instance;
  ASSERT_TRUE(manager);
  ASSERT_EQ(chunk->DynamicLeafCount(), 8);
  // The sign of Scale carries a flag: a negative value marks a leaf as an extra one.
  EXPECT_LT(chunk->LeafParticleStartInfo()[7].Scale, 0.0f) << "an extra leaf";

  ASSERT_TRUE(chunk->ImpactDissolve());
  const Ref<Material> leaves = chunk->GetDynamicMaterial();
  ASSERT_TRUE(leaves);
  EXPECT_EQ(leaves->GetName(), "NW_DynamicLeaf");
  EXPECT_TRUE(leaves->IsKeywordEnabled("COMPUTE_LEAF"));
  EXPECT_EQ(leaves->GetBuffer("_LeafParticles"), manager->GetBuffer());
  EXPECT_EQ(leaves->GetInt("_ComputeBufferStartInd"), 0);
  const auto stored = manager->GetBuffer()->GetData<HedgeChunk::DynamicLeafInfo>();
  EXPECT_EQ(stored[3].Position, chunk->LeafParticleStartInfo()[3].Position)
      << "the authored leaves were copied in";
  EXPECT_FALSE(Find<HedgeChunkArea>("Garden hedge")->IsIntact());
  EXPECT_FALSE(Find("Garden hedge/Shell")->IsActiveSelf());
  EXPECT_TRUE(Find("Garden hedge/Chunks/NE/Full")->IsActiveSelf())
      << "a neighbour shows its inside";
  EXPECT_FALSE(Find("Garden hedge/Chunks/SE/Full")->IsActiveSelf()) << "the far corner does not";
  ASSERT_TRUE(RunUntil([&] { return !Find("Garden hedge/Chunks/NW")->IsActiveSelf(); }, 2.0f));
  Find<HedgeChunkArea>("Garden hedge")->ForwardDoReset();
  EXPECT_TRUE(Find<HedgeChunkArea>("Garden hedge")->IsIntact());
  EXPECT_TRUE(Find("Garden hedge/Shell")->IsActiveSelf());
}

}  // namespace
}  // namespace vp
