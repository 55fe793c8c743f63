/*
 * Tests the loading of scenes: how a scene is named, when a load counts as done, and what a failed
 * one leaves behind. The fixture puts three small scenes into memory and records the name of each
 * as it is loaded, while the probes in them note their hooks. A load asked for with LoadAsync
 * moves on as frames run, so the tests run some and then look at the operation, the loaded scenes
 * and the journal.
 */
#include "engine/content/content.h"
#include "engine/scene/scene.h"
#include "probe.h"

namespace vp {
namespace {

/// Three one-object scenes, listed as the project's first three.
class Loading : public WorldTest {
 protected:
  Loading() {
    for (const char* name : {"North", "East", "South"}) {
      // The name goes into the path and into the object's name, so East holds EastTop; braces
      // meant for the JSON are doubled for fmt.
      Content::AddMemoryFile(fmt::format("levels/{}.json", name),
                             fmt::format(R"({{"objects": [{{"name": "{}Top", "components": {{
                               "Probe": {{}}}}}}]}})",
                                         name));
    }
    // The order gives the indices: 0 is North, 2 is South.
    Scenes::SetBuildList({"levels/North", "levels/East", "levels/South"});
    Scenes::OnLoaded().Add(ListenerOwner::Forever(),
                           [this](Scene& scene) { loadedNames += scene.GetName() + " "; });
  }

  static std::vector<std::string> LoadedNames() {
    std::vector<std::string> names;
    for (Ref<Scene> scene : Scenes::GetLoaded()) names.push_back(scene->GetName());
    return names;
  }

  std::string loadedNames;
};

TEST_F(Loading, ByPathNameOrIndexSinglyOrAdditively) {
  const struct {
    // Kept as functions so that a load begins in its turn: each expected list builds on the scenes
    // that the case before left loaded.
    std::function<std::shared_ptr<SceneOperation>()> load;
    std::vector<std::string> loaded;
  } kCases[] = {
      {[] { return Scenes::LoadAsync("levels/North", Scenes::LoadMode::Single); }, {"North"}},
      {[] { return Scenes::LoadAsync("East", Scenes::LoadMode::Additive); }, {"North", "East"}},
      {[] { return Scenes::LoadAsync(2, Scenes::LoadMode::Additive); }, {"North", "East", "South"}},
      {[] { return Scenes::LoadAsync(1, Scenes::LoadMode::Single); }, {"East"}},
  };
  for (const auto& [load, loaded] : kCases) {
    const std::shared_ptr<SceneOperation> operation = load();
    EXPECT_FALSE(operation->IsDone());
    RunFrames(2);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(LoadedNames(), loaded);
  }
  EXPECT_EQ(loadedNames, "North East South East ");
  EXPECT_FALSE(Scenes::FindObject("NorthTop"));
}

TEST_F(Loading, HeldLoadsAllReachTheirMarkAndWakeOnlyWhenLetGo) {
  std::vector<std::shared_ptr<SceneOperation>> loads;
  for (const char* name : {"North", "East", "South"}) {
    loads.push_back(Scenes::LoadAsync(name, Scenes::LoadMode::Additive));
    loads.back()->AllowActivation(false);
  }
  RunFrames(4);
  // A held load does not keep the later ones from reaching their mark.
  for (const auto& load : loads) {
    EXPECT_GE(load->GetProgress(), 0.85f);
    EXPECT_FALSE(load->IsDone());
  }
  EXPECT_EQ(Probe::TakeJournal(), "");

  for (const auto& load : loads) load->AllowActivation(true);
  RunFrames();
  for (const auto& load : loads) EXPECT_TRUE(load->IsDone());
  // All three scenes wake before the first start.
  EXPECT_EQ(Probe::TakeJournal(),
            "NorthTop.wake NorthTop.enable EastTop.wake EastTop.enable SouthTop.wake "
            "SouthTop.enable NorthTop.start EastTop.start SouthTop.start");
}

TEST_F(Loading, ARoutineCanAwaitALoadAndTheSweepOfAssets) {
  class Waiter final : public Probe {
   public:
    Routine C_Load() {
      co_yield Scenes::LoadAsync("South", Scenes::LoadMode::Additive)->UntilDone();
      Note(fmt::format("loaded{}", Time::FrameCount()));
      co_yield Scenes::FreeUnusedAssets()->UntilDone();
      Note(fmt::format("swept{}", Time::FrameCount()));
    }
  };
  int sweeps = 0;
  Scenes::OnFreeUnusedAssets().Add(ListenerOwner::Forever(), [&] { ++sweeps; });
  const Ref<Waiter> waiter = Spawn<Waiter>("Waiter");
  RunFrames();
  Probe::TakeJournal();
  const int start = Time::FrameCount();
  waiter->StartRoutine(waiter->C_Load());
  RunFrames(5);
  // The routine's first step runs at once, in frame start; the load is over two frames later and
  // the sweep one after that.
  EXPECT_EQ(Probe::TakeJournal(), fmt::format("SouthTop.wake SouthTop.enable SouthTop.start "
                                              "Waiter.loaded{} Waiter.swept{}",
                                              start + 2, start + 3));
  EXPECT_EQ(sweeps, 1);

  Scenes::SetLoadPriority(Scenes::LoadPriority::Low);
  EXPECT_EQ(Scenes::GetLoadPriority(), Scenes::LoadPriority::Low);
}

TEST_F(Loading, AnUnknownSceneOrIndexIsAnErrorAndChangesNothing) {
  Scenes::LoadNow("North");
  // The list ends at index 2, so 3 throws at once; an unknown name instead gives an operation that
  // fails later and leaves North loaded, though Single would have replaced it.
  EXPECT_THROW(Scenes::LoadAsync(3, Scenes::LoadMode::Single), Error);
  ExpectError("Nowhere");
  const auto load = Scenes::LoadAsync("Nowhere", Scenes::LoadMode::Single);
  RunFrames(2);
  EXPECT_TRUE(load->HasFailed());
  EXPECT_EQ(LoadedNames(), std::vector<std::string>{"North"});
  EXPECT_EQ(Scenes::UnloadAsync("Nowhere"), nullptr);
}

}  // namespace
}  // namespace vp
