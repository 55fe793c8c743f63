/*
 * Tests in which order hooks run, and what holds when objects, scenes, transforms or listeners
 * change in the middle of it. A test loads objects, often the family below, and may attach an
 * action to Probe::onHook, which runs inside the hook just noted. Frames are then run, since
 * starts and ordinary destruction wait for them, and the journal is compared.
 */
#include <unordered_map>

#include "engine/content/content.h"
#include "engine/scene/scene.h"
#include "probe.h"

namespace vp {
namespace {

using Lifecycle = WorldTest;

// A list element without its brackets, so it fits both LoadObjects and the scene files put
// together below. C is the deepest, but its class has order -1 and goes first.
constexpr const char* kFamily = R"(
  {"name": "A", "components": {"Probe": {}}, "children": [
    {"name": "B", "components": {"Probe": {}}, "children": [
      {"name": "C", "components": {"EarlyProbe": {}}}]}]})";

TEST_F(Lifecycle, HooksComeByClassOrderAndThenDepthFirst) {
  LoadObjects(kFamily);
  EXPECT_EQ(Probe::TakeJournal(), "C.wake C.enable A.wake A.enable B.wake B.enable");
  RunFrames();
  EXPECT_EQ(Probe::TakeJournal(), "C.start A.start B.start C.step C.frame C.after");

  Find("B")->SetActive(false);
  RunFrames();
  Find("B")->SetActive(true);
  EXPECT_EQ(Probe::TakeJournal(), "C.disable B.disable C.enable B.enable");
}

TEST_F(Lifecycle, DeactivatingInAWakeKeepsTheRestAsleepUntilActivation) {
  // The entry is written before this runs, so A.wake is still noted; A's enable and B's wake are
  // held back.
  Probe::onHook = [](Probe& probe, const std::string& hook) {
    if (hook == "wake" && probe.GetName() == "A") probe.GetSceneObject()->SetActive(false);
  };
  LoadObjects(R"({"name": "A", "components": {"Probe": {}}, "children": [
    {"name": "B", "components": {"Probe": {"enabled": false}}}]})");
  RunFrames();
  EXPECT_EQ(Probe::TakeJournal(), "A.wake");

  Find("A")->SetActive(true);
  RunFrames();
  // B wakes with its object although its component is disabled, but is neither enabled nor
  // started.
  EXPECT_EQ(Probe::TakeJournal(), "A.enable B.wake A.start");
}

TEST_F(Lifecycle, TheDeadTestFalseOnlyAfterAllTheirHooksAndStayMapKeys) {
  LoadObjects(kFamily);
  const Ref<Probe> a = Find<Probe>("A");
  std::unordered_map<Ref<Probe>, int> map{{a, 7}};
  Probe::onHook = [a](Probe&, const std::string&) { EXPECT_TRUE(a); };
  Destroy(Find("A"));
  EXPECT_TRUE(a);
  RunFrames();

  // Destruction waits for the end of the frame and puts parents ahead of children, whatever their
  // class order; no destroy comes before the last disable.
  EXPECT_TRUE(Probe::TakeJournal().ends_with(
      "C.after A.disable B.disable C.disable A.destroy B.destroy C.destroy"));
  // Spawning below would run the hook again, and its check fails now that A is dead.
  Probe::onHook = nullptr;
  EXPECT_EQ(a, nullptr);
  EXPECT_NE(a, Spawn<Probe>());
  // The dead reference equals null, yet still finds its own entry.
  EXPECT_EQ(map.at(a), 7);
  EXPECT_THROW(a->Note("late"), Error);
}

Routine C_DoNextFrame(std::function<void()> action) {
  co_yield Wait::NextFrame();
  action();
  // This wait leaves the routine unfinished when the action has just destroyed its host.
  co_yield Wait::NextFrame();
}

TEST_F(Lifecycle, AnyHookListenerOrRoutineMayDestroyItsObjectItsParentOrItsScene) {
  Content::AddMemoryFile("empty.json", R"({"objects": []})");
  Content::AddMemoryFile("family.json", fmt::format(R"({{"objects": [{}]}})", kFamily));
  Scenes::GetMain();
  const int objectsBefore = CountLiveObjects();
  for (const char* when :
       {"wake", "enable", "start", "step", "frame", "disable", "destroy", "listener", "routine"}) {
    for (const char* victim : {"A", "B", "C", "scene"}) {
      for (const bool isImmediate : {false, true}) {
        // Can run several times in a case, even inside itself: destroying A notes three disables,
        // each of which calls it when that is the chosen hook. The victim may thus be dying or
        // gone already.
        const auto kill = [&] {
          if (std::string_view(victim) != "scene") {
            const Ref<SceneObject> object = Scenes::FindObject(victim);
            isImmediate ? DestroyImmediately(object) : Destroy(object);
          } else if (isImmediate) {
            Scenes::LoadNow("empty", Scenes::LoadMode::Single);
          } else {
            Scenes::UnloadAsync("family");
          }
        };
        Probe::onHook = [&](Probe&, const std::string& hook) {
          if (hook == when) kill();
        };
        Scenes::LoadNow("family");  // which its own hooks may undo
        if (std::string_view(when) == "listener") {
          Event<> event;
          event.Add(*Find<Probe>("C"), kill);
          event.Raise();
        } else if (std::string_view(when) == "routine") {
          Find<Probe>("C")->StartRoutine(C_DoNextFrame(kill));
        }
        RunFrames(2);
        // Clears what is left of the family, so that the counts can be compared in each of the 9 x
        // 4 x 2 = 72 cases.
        Scenes::UnloadAsync("family");
        RunFrames(2);
        ASSERT_EQ(CountLiveObjects(), objectsBefore) << when << victim << isImmediate;
        ASSERT_EQ(Scenes::GetLoaded().size(), 1) << when << victim << isImmediate;
      }
    }
  }
}

TEST_F(Lifecycle, ADestroyHookMayRescueAChild) {
  LoadObjects(kFamily);
  Probe::onHook = [](Probe& probe, const std::string& hook) {
    if (hook == "destroy" && probe.GetName() == "A") Find("B")->GetTransform()->SetParent(nullptr);
  };
  DestroyImmediately(Find("A"));
  Probe::TakeJournal();
  RunFrames();
  EXPECT_EQ(Probe::TakeJournal(), "C.start B.start C.step C.frame C.after");
}

TEST_F(Lifecycle, AThrowingHookIsLoggedAndTheFrameGoesOn) {
  LoadObjects(kFamily);
  Probe::onHook = [](Probe& probe, const std::string& hook) {
    // The partner was never set, so the call throws after C.frame was noted; the frame still
    // reaches C.after.
    if (hook == "frame") probe.partner->Note("unreachable");
  };
  ExpectError("A/B/C (EarlyProbe), EveryFrame: used a reference to a Probe that is not set");
  RunFrames();
  EXPECT_TRUE(Probe::TakeJournal().ends_with("C.after"));
}

TEST_F(Lifecycle, CopiesRemapInnerReferencesAndKeepOuterOnes) {
  LoadObjects(R"({"name": "Outer", "components": {"Probe": {}}},
    {"name": "Top", "active": false, "components": {"Probe": {"number": 3, "partner": "Kid",
       "onPoked": {"target": "Kid", "call": "Note", "with": "poked"}}},
     "children": [{"name": "Kid", "components": {"Probe": {"partner": "#Outer"}}}]})");
  Probe::TakeJournal();

  const Ref<Probe> copy = Instantiate(Find<Probe>("Top"));
  EXPECT_EQ(copy->number, 3);
  EXPECT_EQ(copy->partner->GetTransform()->GetParent(), copy->GetTransform());
  EXPECT_EQ(copy->partner->partner, Find<Probe>("Outer"));
  // The new name tells the copied child from the original in the journal; its listener answers
  // though it is inactive and never woke.
  copy->partner->GetSceneObject()->SetName("KidCopy");
  copy->onPoked.Raise();
  EXPECT_EQ(Probe::TakeJournal(), "KidCopy.poked");
}

TEST_F(Lifecycle, HeldLoadsWaitAndObjectsLiveAndDieWithTheirNewScene) {
  Content::AddMemoryFile("level.json", fmt::format(R"({{"objects": [{}]}})", kFamily));
  const Ref<SceneObject> home = SceneObject::Create("Home");
  const auto load = Scenes::LoadAsync("level", Scenes::LoadMode::Additive);
  load->AllowActivation(false);
  RunFrames(5);
  EXPECT_GE(load->GetProgress(), 0.85f);
  EXPECT_EQ(Probe::TakeJournal(), "");

  load->AllowActivation(true);
  RunFrames();
  ASSERT_TRUE(load->IsDone());
  Find("C")->GetTransform()->SetParent(home->GetTransform());
  Scenes::UnloadAsync("level");
  RunFrames();
  EXPECT_FALSE(Scenes::FindObject("A"));

  // Keeping C keeps its root Home as well, while Doomed goes with the old scene.
  Scenes::KeepAcrossLoads(*Find("C"));
  const Ref<SceneObject> doomed = SceneObject::Create("Doomed");
  Scenes::LoadNow("level", Scenes::LoadMode::Single);
  EXPECT_TRUE(home);
  EXPECT_FALSE(doomed);
}

TEST_F(Lifecycle, TransformsKeepTheirWorldPoseAndSurviveZeroScale) {
  LoadObjects(R"({"name": "P", "position": [1, 0, 0], "rotation": [0, 90, 0], "scale": 2},
                 {"name": "K", "position": [1, 0, -4]})");
  const Ref<Transform> parent = Find("P")->GetTransform();
  const Ref<Transform> kid = Find("K")->GetTransform();
  kid->SetParent(parent);
  // The offset (0, 0, -4), turned back by 90 degrees and halved by the scale, gives (2, 0, 0).
  EXPECT_TRUE(IsNear(kid->GetLocalPosition(), {2, 0, 0}));
  EXPECT_TRUE(IsNear(kid->GetLossyScale(), Vec3::One()));
  EXPECT_THROW(parent->SetParent(kid), Error);

  kid->SetChanged(false);
  parent->SetLocalScale(Vec3::Zero());
  EXPECT_TRUE(kid->HasChanged());
  // Under a zero scale no local position leads to this point: the child sits at the parent's (1,
  // 0, 0), and is still there once let go.
  kid->SetPosition({5, 5, 5});
  kid->SetParent(nullptr);
  EXPECT_TRUE(IsNear(kid->GetPosition(), {1, 0, 0}));

  ExpectError("K (Transform): refused a pose");
  kid->SetPosition({NAN, 0, 0});
}

TEST_F(Lifecycle, ListenersRunInOrderAndMayChangeTheList) {
  const Ref<Probe> a = Spawn<Probe>("A");
  const Ref<Probe> b = Spawn<Probe>("B");
  const Ref<Probe> gone = Spawn<Probe>("Gone");
  Event<std::string> event;
  event.Add(*a, &Probe::Note);
  event.Add(*gone, &Probe::Note);
  event.Add(*a, [&] {
    event.Remove(*b, &Probe::Note);
    event.AddUnique(*a, &Probe::Note);
  });
  event.Add(*b, &Probe::Note);
  event.Add(*b, &Probe::Note);
  DestroyImmediately(gone);
  Probe::TakeJournal();

  event.Raise("1");
  // Remove takes out one of B's two equal entries, which leaves one B.1. AddUnique adds nothing,
  // as A's is there, and the dead listener is dropped, so 5 - 1 - 1 = 3 remain.
  EXPECT_EQ(Probe::TakeJournal(), "A.1 B.1");
  EXPECT_EQ(event.GetListenerCount(), 3);
}

}  // namespace
}  // namespace vp
