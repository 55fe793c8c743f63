/*
 * Tests how scene objects are searched, copied, destroyed and ordered, and how parallel loops
 * depend on each other and fail. The scene tests load objects from JSON text, run frames and
 * compare the hooks that probes noted in their shared journal. Taking the journal empties it, so a
 * check sees just what came since the last one, and entries of no interest must be taken first.
 */
#include <atomic>

#include "engine/base/jobs.h"
#include "engine/scene/scene.h"
#include "probe.h"

namespace vp {
namespace {

// Has no tie to Component, so a search for it has to go by the components' real type.
struct IMarked {
  virtual ~IMarked() = default;
};

class Marked final : public Probe, public IMarked {
  VP_DESCRIBED(Marked);
};
VP_DESCRIBE(Marked, Probe) {}

/// Moves itself every frame and reads where that put it.
class Drifter final : public Component {
  void EveryFrame() override {
    GetTransform()->SetLocalPosition(GetTransform()->GetLocalPosition() + Vec3::Right());
    reached = GetTransform()->GetPosition();
  }

  Vec3 reached;
};

using Hierarchy = WorldTest;

std::string NamesOf(const auto& found) {
  std::string names;
  // The item may refer to an IMarked, which has no name, hence the cast across to Component; it
  // throws on an object that is not one.
  for (const auto& item : found) names += dynamic_cast<Component&>(*item).GetName();
  return names;
}

TEST_F(Hierarchy, SearchesGoDepthFirstFromSelfAndSkipInactiveUnlessAsked) {
  LoadObjects(R"({"name": "A", "components": {"Probe": {}}, "children": [
      {"name": "B", "active": false, "components": {"Marked": {}}, "children": [
        {"name": "C", "components": {"Probe": {}}}]},
      {"name": "D", "components": {"Marked": {}}}]},
    {"name": "E", "components": {"Marked": {}}})");
  const Ref<SceneObject> a = Find("A");
  const Ref<SceneObject> c = Find("C");
  // B is off itself and C is below it, so both drop out; D counts since a Marked is also a Probe.
  EXPECT_EQ(NamesOf(a->FindAllInChildren<Probe>()), "AD");
  EXPECT_EQ(NamesOf(a->FindAllInChildren<Probe>(Search::IncludeInactive)), "ABCD");
  EXPECT_EQ(NamesOf(a->FindAllInChildren<IMarked>(Search::IncludeInactive)), "BD");
  // Upwards, C is listed although B above it is off; just B, off itself, is passed over.
  EXPECT_EQ(NamesOf(c->FindAllInParents<Probe>()), "CA");
  EXPECT_EQ(NamesOf(c->FindAllInParents<Probe>(Search::IncludeInactive)), "CBA");
  EXPECT_EQ(NamesOf(FindAllInScenes<IMarked>()), "DE");
  EXPECT_EQ(NamesOf(FindAllInScenes<IMarked>(Search::IncludeInactive)), "BDE");
  EXPECT_FALSE(Scenes::FindObject("A/B/C", Search::ActiveOnly));
  // Inactive objects are found by default here, unlike in the searches above, and a path may start
  // below the root.
  EXPECT_EQ(Scenes::FindObject("B/C"), c);

  // The kept list is emptied first and then holds what the answering search gives.
  std::vector<Ref<Probe>> kept;
  c->FindAllInChildren(kept);
  a->FindAllInChildren(kept, Search::IncludeInactive);
  EXPECT_EQ(NamesOf(kept), "ABCD");
}

TEST_F(Hierarchy, AddedComponentsAndCopiesWakeAtOnceOnlyWhenActive) {
  LoadObjects(R"({"name": "On"}, {"name": "Off", "active": false, "components": {"Probe": {}}})");
  Find("On")->AddComponent<Probe>();
  EXPECT_EQ(Probe::TakeJournal(), "On.wake On.enable");
  Find("Off")->AddComponent<Probe>();
  const Ref<Probe> offCopy = Instantiate(Find<Probe>("Off"));
  EXPECT_EQ(Probe::TakeJournal(), "");
  EXPECT_FALSE(offCopy->HasWoken());

  Instantiate(Find<Probe>("On"));
  EXPECT_EQ(Probe::TakeJournal(), "On.wake On.enable");
  RunFrames();
  // Starting waits for the next frame: one entry is the original's, the other that of its copy,
  // which has the same name.
  EXPECT_EQ(Probe::TakeJournal(), "On.start On.start");
}

TEST_F(Hierarchy, OneComponentDiesAloneAndADelayedDeathWaits) {
  LoadObjects(R"({"name": "Host", "components": {"Probe#a": {}, "Marked#b": {}}})");
  RunFrames();
  Probe::TakeJournal();
  const Ref<Probe> first = Find<Probe>("Host");
  Destroy(first);
  EXPECT_TRUE(first);
  RunFrames();
  // The Marked would note the same words, so one of each shows that it was left alone.
  EXPECT_EQ(Probe::TakeJournal(), "Host.disable Host.destroy");
  EXPECT_FALSE(first);
  EXPECT_TRUE(Find<Marked>("Host"));

  Destroy(Find("Host"), 0.5f);
  RunSeconds(0.45f);
  EXPECT_TRUE(Scenes::FindObject("Host"));
  RunSeconds(0.1f);
  EXPECT_FALSE(Scenes::FindObject("Host"));
}

TEST_F(Hierarchy, ObjectsKeepTheirOrderNumberTagLayerAndStaticFlag) {
  LoadObjects(R"({"name": "P", "children": [{"name": "X"}, {"name": "Y"}, {"name": "Z"}]})");
  const Ref<Transform> z = Find("Z")->GetTransform();
  z->SetSiblingIndex(0);
  EXPECT_EQ(Find("X")->GetTransform()->GetSiblingIndex(), 1);
  EXPECT_EQ(Find("P")->GetTransform()->GetChild(0), z);
  z->SetSiblingIndex(99);
  EXPECT_EQ(z->GetSiblingIndex(), 2);
  EXPECT_NE(Find("X")->GetInstanceId(), Find("Y")->GetInstanceId());

  const Ref<SceneObject> x = Find("X");
  x->SetTag("Player");
  x->SetLayer(Layers::FromName("InteriorDynamic"));
  x->SetStatic(true);
  EXPECT_TRUE(x->HasTag("Player"));
  EXPECT_EQ(x->GetLayer(), 23);
  EXPECT_TRUE(x->IsStatic());
  EXPECT_THROW(x->SetLayer(32), Error);
}

TEST_F(Hierarchy, SteadyFramesOfHooksAndMovesAllocateNothing) {
  const Ref<Transform> top = SceneObject::Create("Top")->GetTransform();
  for (int i = 0; i < 20; ++i) {
    const Ref<Transform> middle = SceneObject::Create("Middle", top)->GetTransform();
    SceneObject::Create("Leaf", middle)->AddComponent<Drifter>();
  }
  // The hooks that come once, such as the start, fall into these two frames, outside the count.
  RunFrames(2);
  EXPECT_EQ(CountAllocations([] { RunFrames(10); }), 0);
  // 2 + 10 frames of one unit each, which also shows that the counted frames moved the leaves.
  EXPECT_TRUE(IsNear(Find("Leaf")->GetTransform()->GetPosition(), {12, 0, 0}));
}

TEST_F(Hierarchy, ParallelLoopsRunAfterWhatTheyDependOn) {
  constexpr int kCount = 1000;
  std::vector<int> squares(kCount);
  std::vector<int> sums(kCount);
  std::atomic<int> calls = 0;
  JobHandle first = JobHandle::ParallelFor(kCount, 16, [&](int i) {
    squares[i] = i * i;
    ++calls;
  });
  // Index i also reads the element at 999 - i, written by another call of the first loop, so no
  // part may run before that loop is over.
  JobHandle second = JobHandle::ParallelFor(
      kCount, 16, [&](int i) { sums[i] = squares[i] + squares[kCount - 1 - i]; }, {first});
  second.Complete();
  EXPECT_EQ(calls, kCount);
  EXPECT_EQ(sums[0], (kCount - 1) * (kCount - 1));
  EXPECT_EQ(sums[10], 100 + 989 * 989);
  second.Complete();
}

TEST_F(Hierarchy, AFailingParallelLoopIsReportedAndCrashesNothing) {
  const auto fail = [](int i) {
    if (i == 500) Fail("no square for {}", i);
  };
  JobHandle completed = JobHandle::ParallelFor(1000, 10, fail);
  // Complete hands the failure to its caller, and it is then not logged as well.
  EXPECT_THROW(completed.Complete(), Error);
  EXPECT_EQ(Log::GetErrorCount(), 0);
  ExpectError("A parallel loop failed: no square for 500");
  {
    // Nobody completes this one, so its failure is logged by the time the handle is gone.
    JobHandle dropped = JobHandle::ParallelFor(1000, 10, fail);
  }
  EXPECT_EQ(Log::GetErrorCount(), 1);
}

}  // namespace
}  // namespace vp
